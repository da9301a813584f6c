// The desktop's appearance under the global preferences: what the portal's values mean for the
// keys the plug-in reads, and that the preferences file still decides where it sets a key.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.hpp"
#include "platform/appkit/DesktopAppearance.hpp"
#include "platform/appkit/DesktopPortal.hpp"
#include "platform/appkit/NSColor.hpp"
#include "platform/appkit/NotificationCenter.hpp"

namespace {

using RGB = std::array<double, 3>;

std::optional<std::string> text(const std::optional<PropertyListValue>& value) {
  if (!value) return std::nullopt;
  if (auto s = std::get_if<std::string>(&*value)) return *s;
  return "(not a string)";
}

TEST(DockIconDesktopAppearance, PortalValuesMapOntoPreferenceKeys) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<std::uint32_t> scheme;
    std::optional<RGB> accent;
    std::optional<std::string> style, theme;
    std::optional<RGB> expectedAccent;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},  // no portal
      {0, std::nullopt, std::nullopt, "RegularAutomatic", std::nullopt},
      {1, std::nullopt, "Dark", "RegularAutomatic", std::nullopt},
      {2, std::nullopt, std::nullopt, "RegularAutomatic", std::nullopt},
      {7, std::nullopt, std::nullopt, "RegularAutomatic", std::nullopt},  // unknown schemes mean "no preference"
      {std::nullopt, RGB{0.2, 0.4, 1}, std::nullopt, std::nullopt, RGB{0.2, 0.4, 1}},
      {1, RGB{0, 0, 0}, "Dark", "RegularAutomatic", RGB{0, 0, 0}},
      {1, RGB{1, 1, 1}, "Dark", "RegularAutomatic", RGB{1, 1, 1}},
      {0, RGB{2, 0, 0}, std::nullopt, "RegularAutomatic", std::nullopt},  // out of range: unset
      {0, RGB{-1, -1, -1}, std::nullopt, "RegularAutomatic", std::nullopt},
      {0, RGB{0.5, nan, 0.5}, std::nullopt, "RegularAutomatic", std::nullopt},
  };
  for (const auto& c : cases) {
    DesktopAppearance appearance{c.scheme, c.accent};
    SCOPED_TRACE(testing::Message() << "scheme " << (c.scheme ? int(*c.scheme) : -1));
    EXPECT_EQ(text(appearance.preferenceValue("AppleInterfaceStyle")), c.style);
    EXPECT_EQ(text(appearance.preferenceValue("AppleIconAppearanceTheme")), c.theme);
    EXPECT_EQ(appearance.preferenceValue("AppleAccentColor"), std::nullopt);
    EXPECT_EQ(appearance.accent(), c.expectedAccent);
  }
}

class DockIconDesktopPreferences : public testing::Test {
 protected:
  ~DockIconDesktopPreferences() override { DesktopAppearanceStore::shared().replace({}); }
  PreferencesHome home;

  static std::optional<std::string> global(std::string_view key) {
    return text(CFPreferencesCopyValue(key, kCFPreferencesAnyApplication, kCFPreferencesCurrentUser,
                                       kCFPreferencesAnyHost));
  }
  static RGB accentFor(std::string_view appearanceName) {
    RGB rgb{};
    NSAppearance::appearanceNamed(appearanceName)->performAsCurrentDrawingAppearance([&] {
      auto color = NSColor::controlAccentColor().colorUsingColorSpace(NSColorSpace::sRGBColorSpace());
      rgb = {color->redComponent(), color->greenComponent(), color->blueComponent()};
    });
    return rgb;
  }
};

TEST_F(DockIconDesktopPreferences, TheDesktopFillsInWhatTheFileLeavesOut) {
  home.set({});
  DesktopPortal::apply({1, RGB{0.2, 0.4, 1}});
  EXPECT_EQ(global("AppleInterfaceStyle"), "Dark");
  EXPECT_EQ(global("AppleIconAppearanceTheme"), "RegularAutomatic");
  EXPECT_EQ(accentFor(NSAppearanceNameAqua), (RGB{0.2, 0.4, 1}));
  EXPECT_EQ(accentFor(NSAppearanceNameDarkAqua), (RGB{0.2, 0.4, 1}));

  home.set({{"AppleInterfaceStyle", std::string("Light")},
            {"AppleIconAppearanceTheme", std::string("RegularLight")},
            {"AppleAccentColor", std::int64_t(0)}});
  EXPECT_EQ(global("AppleInterfaceStyle"), "Light");
  EXPECT_EQ(global("AppleIconAppearanceTheme"), "RegularLight");
  EXPECT_EQ(accentFor(NSAppearanceNameAqua), (RGB{1, 59 / 255.0, 48 / 255.0})) << "the file's red accent";

  home.set({});
  DesktopPortal::apply({0, RGB{2, 0, 0}});
  EXPECT_EQ(global("AppleInterfaceStyle"), std::nullopt);
  EXPECT_EQ(accentFor(NSAppearanceNameAqua), (RGB{0, 122 / 255.0, 1})) << "an unusable accent leaves blue";
}

TEST_F(DockIconDesktopPreferences, ChangesPostTheNotificationsThePluginObserves) {
  auto& distributed = NSDistributedNotificationCenter::defaultCenter();
  auto& local = NSNotificationCenter::defaultCenter();
  int themes = 0, colors = 0;
  auto theme = distributed.addObserverForName(DesktopPortal::themeChangedNotification,
                                              [&](const NSNotification&) { ++themes; });
  auto color = local.addObserverForName(NSSystemColorsDidChangeNotification, [&](const NSNotification&) { ++colors; });
  struct Step {
    DesktopAppearance appearance;
    int themes, colors;
  };
  const Step steps[] = {
      {{0, std::nullopt}, 1, 0},              // the portal answered: the theme became automatic
      {{1, std::nullopt}, 2, 0},              // dark
      {{1, std::nullopt}, 2, 0},              // the same again: nothing
      {{1, RGB{0.1, 0.2, 0.3}}, 2, 1},        // an accent
      {{1, RGB{2, 2, 2}}, 2, 2},              // the accent went away
      {{1, RGB{3, 3, 3}}, 2, 2},              // still none
      {{7, RGB{3, 3, 3}}, 3, 2},              // light again
  };
  for (const auto& step : steps) {
    DesktopPortal::apply(step.appearance);
    NSRunLoop::main().runPending();
    EXPECT_EQ(themes, step.themes);
    EXPECT_EQ(colors, step.colors);
  }
  distributed.removeObserver(theme);
  local.removeObserver(color);
}

}  // namespace
