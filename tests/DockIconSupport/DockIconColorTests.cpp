#include <gtest/gtest.h>

#include "DockIconSupport/DockIconRGB.hpp"
#include "TestSupport.hpp"
#include "platform/appkit/NSColor.hpp"

namespace {

std::optional<DockIconRGB> accent(std::string_view appearance) {
  return DockIconRGB::init(NSColor::controlAccentColor(), *NSAppearance::appearanceNamed(appearance));
}

TEST(DockIconColor, AccentResolvesForTheNamedAppearance) {
  PreferencesHome home;
  home.set({{"AppleInterfaceStyle", std::string("Dark")}});  // the named appearance wins over the system's
  auto light = accent(NSAppearanceNameAqua);
  auto dark = accent(NSAppearanceNameDarkAqua);
  ASSERT_TRUE(light && dark);
  EXPECT_EQ(*light, (DockIconRGB{0, 122 / 255.0, 1}));  // absent accent: blue
  EXPECT_NE(*light, *dark);
  EXPECT_TRUE(dark->isValid());
}

TEST(DockIconColor, AccentFollowsThePreferenceAndMayHaveNoSRGBForm) {
  PreferencesHome home;
  home.set({{"AppleAccentColor", std::int64_t{-1}}});
  auto graphite = accent(NSAppearanceNameAqua);
  ASSERT_TRUE(graphite);
  EXPECT_DOUBLE_EQ(graphite->red, graphite->blue - 5 / 255.0);
  home.set({{"AppleAccentColor", std::string("red")}});  // mistyped: the default
  EXPECT_EQ(accent(NSAppearanceNameAqua), (DockIconRGB{0, 122 / 255.0, 1}));
  home.set({{"AppleAccentColor", std::int64_t{42}}});
  EXPECT_FALSE(accent(NSAppearanceNameAqua));
  EXPECT_FALSE(accent(NSAppearanceNameDarkAqua));
}

TEST(DockIconColor, PlainColoursConvertUnchangedAndUnclamped) {
  auto color = DockIconRGB::init(NSColor::colorWithSRGBRed(1.25, -0.5, 0.5, 1), *NSAppearance::appearanceNamed(NSAppearanceNameAqua));
  EXPECT_EQ(color, (DockIconRGB{1.25, -0.5, 0.5}));
  EXPECT_FALSE(NSAppearance::appearanceNamed("NSAppearanceNameVibrantDark"));
}

TEST(DockIconColor, DrawingAppearanceIsRestoredAfterTheBlock) {
  PreferencesHome home;
  auto dark = *NSAppearance::appearanceNamed(NSAppearanceNameDarkAqua);
  dark.performAsCurrentDrawingAppearance([] {
    EXPECT_TRUE(NSAppearance::currentDrawingAppearance().isDark());
    NSAppearance::appearanceNamed(NSAppearanceNameAqua)->performAsCurrentDrawingAppearance(
        [] { EXPECT_FALSE(NSAppearance::currentDrawingAppearance().isDark()); });
    EXPECT_TRUE(NSAppearance::currentDrawingAppearance().isDark());
  });
  EXPECT_FALSE(NSAppearance::currentDrawingAppearance().isDark());
}

}  // namespace
