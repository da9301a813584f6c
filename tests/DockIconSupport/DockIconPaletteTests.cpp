#include "DockIconSupport/DockIconPalette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace DockIconPalette;

double hueDegrees(const DockIconTriple& lab) { return std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi; }
double turn(double from, double to) { return std::remainder(to - from, 360.0); }
double chroma(const DockIconTriple& lab) { return std::hypot(lab[1], lab[2]); }
DockIconRGB rgb(const DockIconTriple& t) { return {t[0], t[1], t[2]}; }

// An in-gamut colour of the given OKLab lightness, chroma and hue.
DockIconRGB fromLCh(double L, double C, double degrees) {
  double h = degrees * std::numbers::pi / 180;
  return rgb(sRGB({L, C * std::cos(h), C * std::sin(h)}));
}

TEST(DockIconPalette, OKLabRoundTripsAndKnowsWhite) {
  auto white = oklab({1, 1, 1});
  EXPECT_NEAR(white[0], 1, 1e-6);
  EXPECT_NEAR(chroma(white), 0, 1e-6);
  DockIconRGB color{0.2, 0.4, 0.8};
  auto back = sRGB(oklab(color));
  EXPECT_NEAR(back[0], 0.2, 1e-7);
  EXPECT_NEAR(back[1], 0.4, 1e-7);
  EXPECT_NEAR(back[2], 0.8, 1e-7);
  auto blue = oklab({0, 0, 1});  // the published figures for pure blue
  EXPECT_NEAR(blue[0], 0.4520, 1e-4);
  EXPECT_NEAR(blue[1], -0.0325, 1e-4);
  EXPECT_NEAR(blue[2], -0.3115, 1e-4);
}

TEST(DockIconPalette, MidGreyMatchesTheWorkedExample) {
  auto paint = DockIconPalette::paint({0.5, 0.5, 0.5}, 2);
  ASSERT_EQ(paint.rowColors.size(), 2u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(paint.rowColors[0][k], 0.320, 0.001);
    EXPECT_NEAR(paint.rowColors[1][k], 0.617, 0.001);
    EXPECT_NEAR(paint.shadowColor[k], 0.083, 0.001);
  }
  EXPECT_NEAR(oklab(rgb(paint.rowColors[0]))[0], 0.437, 0.001);
  EXPECT_NEAR(oklab(rgb(paint.rowColors[1]))[0], 0.697, 0.001);
  EXPECT_NEAR(chroma(oklab(rgb(paint.shadowColor))), 0, 1e-6) << "greys get no chroma";
}

TEST(DockIconPalette, RowCountsZeroAndOne) {
  DockIconRGB color{0.9, 0.3, 0.2};
  auto none = DockIconPalette::paint(color, 0);
  EXPECT_TRUE(none.rowColors.empty());
  auto one = DockIconPalette::paint(color, 1);
  auto many = DockIconPalette::paint(color, 64);
  ASSERT_EQ(one.rowColors.size(), 1u);
  EXPECT_EQ(one.rowColors[0], many.rowColors[0]) << "one row is the dark end";
  EXPECT_EQ(none.shadowColor, many.shadowColor);
  EXPECT_EQ(many.rowColors.size(), 64u);
}

TEST(DockIconPalette, DarkEndHueTurnsOnlyForWarmSaturatedColours) {
  struct Case {
    double lightness, chroma, hue, turn;
  };
  // Chromas well inside the gamut, so that no clipping moves the hue that is measured.
  for (auto [L, C, hue, expected] : {Case{0.75, 0.06, 85, -9}, Case{0.75, 0.06, 125, 6 - 9 * 15.0 / 55},
                                     Case{0.7, 0.06, 200, 0}, Case{0.7, 0.015, 85, 0}}) {
    DockIconRGB input = fromLCh(L, C, hue);
    double inputHue = hueDegrees(oklab(input));
    ASSERT_NEAR(turn(hue, inputHue), 0, 1e-4);
    auto paint = DockIconPalette::paint(input, 256);
    // The shadow is dark enough that clipping at the gamut edge moves its measured hue a little.
    for (auto [darkEnd, tolerance] : {std::pair{paint.rowColors.front(), 0.05}, std::pair{paint.shadowColor, 2.0}}) {
      auto lab = oklab(rgb(darkEnd));
      if (chroma(lab) < 1e-4) continue;  // no hue left to measure
      EXPECT_NEAR(turn(inputHue, hueDegrees(lab)), expected, tolerance) << "hue " << hue << " chroma " << C;
    }
    EXPECT_NEAR(turn(inputHue, hueDegrees(oklab(rgb(paint.rowColors.back())))), 0, 0.05) << "the light end keeps the hue";
  }
}

TEST(DockIconPalette, GradientPassesThroughTheColourAndStaysInRange) {
  for (DockIconRGB color : {DockIconRGB{1, 0, 0}, DockIconRGB{0, 1, 0}, DockIconRGB{0, 0, 1}, DockIconRGB{1, 1, 1},
                            DockIconRGB{0, 0, 0}, DockIconRGB{1, 1, 0}, DockIconRGB{0.02, 0.01, 0.03},
                            DockIconRGB{0.98, 0.99, 0.97}, DockIconRGB{0.2, 0.4, 0.8}}) {
    auto paint = DockIconPalette::paint(color, 512);
    double inputLightness = oklab(color)[0];
    double nearest = 1;
    auto all = paint.rowColors;
    all.push_back(paint.shadowColor);
    for (const auto& c : all) {
      for (double component : c) {
        EXPECT_GE(component, 0);
        EXPECT_LE(component, 1);
      }
      nearest = std::min(nearest, std::abs(oklab(rgb(c))[0] - inputLightness));
    }
    EXPECT_LT(nearest, 0.01) << "some row has the colour's own lightness";
    // Lightness never decreases down the rows.
    for (std::size_t i = 1; i < paint.rowColors.size(); ++i)
      EXPECT_GE(oklab(rgb(paint.rowColors[i]))[0] + 1e-9, oklab(rgb(paint.rowColors[i - 1]))[0]);
  }
}

TEST(DockIconPalette, LightnessRangeIsCappedAndFloored) {
  auto light = DockIconPalette::paint(fromLCh(0.97, 0.0, 0), 2);
  EXPECT_NEAR(oklab(rgb(light.rowColors[1]))[0], 0.97, 1e-6) << "light end at max(L, 0.95)";
  EXPECT_NEAR(oklab(rgb(light.rowColors[0]))[0], 0.97 - 0.26, 1e-6);
  auto dark = DockIconPalette::paint(fromLCh(0.1, 0.0, 0), 2);
  EXPECT_NEAR(oklab(rgb(dark.rowColors[0]))[0], 0.1, 1e-6) << "a very dark colour starts at itself";
  EXPECT_NEAR(oklab(rgb(dark.rowColors[1]))[0], 0.36, 1e-6);
}

TEST(DockIconPalette, MaximumChromaAtTheGamutEdges) {
  for (int degrees = 0; degrees < 360; degrees += 15) {
    double h = degrees * std::numbers::pi / 180;
    EXPECT_LT(maximumChroma(1, h), 0.001) << degrees;
    EXPECT_LE(maximumChroma(0.6, h), 0.4);
    EXPECT_GT(maximumChroma(0.6, h), 0.04) << degrees;
  }
  EXPECT_GT(maximumChroma(0, 0), 0.1) << "the tolerance admits some chroma at black";
}

}  // namespace
