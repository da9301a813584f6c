#include "DockIconSupport/DockIconAppearance.hpp"

#include <gtest/gtest.h>

#include "TestSupport.hpp"

namespace {

TEST(DockIconAppearanceResolve, FollowsTheTable) {
  using A = DockIconAppearance;
  struct Case {
    std::optional<std::string_view> theme;
    bool systemIsDark;
    DockIconAppearance expected;
  };
  for (const auto& [theme, dark, expected] : {
           Case{std::nullopt, false, A::regular(false)},
           Case{std::nullopt, true, A::regular(false)},  // no theme: light artwork even in dark mode
           Case{"RegularLight", true, A::regular(false)},
           Case{"RegularDark", false, A::regular(true)},
           Case{"RegularAutomatic", true, A::regular(true)},
           Case{"RegularAutomatic", false, A::regular(false)},
           Case{"regularautomatic", true, A::system()},
           Case{"", false, A::system()},
           Case{"ClearDark", true, A::system()},
       })
    EXPECT_EQ(A::resolve(theme, dark), expected) << (theme ? *theme : "<absent>") << " dark=" << dark;
}

struct PreferenceCase {
  const char* name;
  PropertyListDictionary values;
  bool systemIsDark;
  DockIconAppearance current;  // with the file's dark mode
  friend void PrintTo(const PreferenceCase& c, std::ostream* out) { *out << c.name; }
};

class DockIconAppearancePreferences : public testing::TestWithParam<std::tuple<PreferenceCase, bool>> {};

TEST_P(DockIconAppearancePreferences, ReadsTypedGlobalValues) {
  const auto& [c, binary] = GetParam();
  PreferencesHome home;
  home.set(c.values, binary);
  bool dark = DockIconAppearance::systemIsDark();
  EXPECT_EQ(dark, c.systemIsDark);
  EXPECT_EQ(DockIconAppearance::current(dark), c.current);
}

using A = DockIconAppearance;
INSTANTIATE_TEST_SUITE_P(
    DockIcon, DockIconAppearancePreferences,
    testing::Combine(
        testing::Values(
            PreferenceCase{"empty", {}, false, A::regular(false)},
            PreferenceCase{"dark_without_theme", {{"AppleInterfaceStyle", std::string("Dark")}}, true,
                           A::regular(false)},
            PreferenceCase{"automatic_dark",
                           {{"AppleInterfaceStyle", std::string("Dark")},
                            {"AppleIconAppearanceTheme", std::string("RegularAutomatic")}},
                           true, A::regular(true)},
            PreferenceCase{"automatic_light", {{"AppleIconAppearanceTheme", std::string("RegularAutomatic")}}, false,
                           A::regular(false)},
            PreferenceCase{"dark_in_lower_case",
                           {{"AppleInterfaceStyle", std::string("dark")},
                            {"AppleIconAppearanceTheme", std::string("RegularAutomatic")}},
                           false, A::regular(false)},
            PreferenceCase{"style_as_boolean", {{"AppleInterfaceStyle", true}}, false, A::regular(false)},
            PreferenceCase{"theme_as_number",
                           {{"AppleInterfaceStyle", std::string("Dark")},
                            {"AppleIconAppearanceTheme", std::int64_t{2}}},
                           true, A::regular(false)},
            PreferenceCase{"theme_as_dictionary", {{"AppleIconAppearanceTheme", PropertyListOther{}}}, false,
                           A::regular(false)},
            PreferenceCase{"other_theme", {{"AppleIconAppearanceTheme", std::string("TintedAutomatic")}}, false,
                           A::system()}),
        testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_binary" : "_xml");
    });

TEST(DockIconAppearancePreferences, CurrentSynchronisesButSystemIsDarkDoesNot) {
  PreferencesHome home;
  home.set({{"AppleInterfaceStyle", std::string("Dark")}});
  EXPECT_TRUE(DockIconAppearance::systemIsDark());
  writeFile(CFPreferences::globalDomainPath(home.home.path.string()),
            PropertyList::xml({{"AppleIconAppearanceTheme", std::string("RegularDark")}}));
  EXPECT_TRUE(DockIconAppearance::systemIsDark()) << "the cached domain until synchronised";
  EXPECT_EQ(DockIconAppearance::current(true), DockIconAppearance::regular(true));
  EXPECT_FALSE(DockIconAppearance::systemIsDark());
}

TEST(DockIconAppearancePreferences, UnreadableFilesAndMissingHomesReadAsEmpty) {
  PreferencesHome home;
  writeFile(CFPreferences::globalDomainPath(home.home.path.string()), "not a property list");
  EXPECT_EQ(DockIconAppearance::current(false), DockIconAppearance::regular(false));
  UserDatabase::replaceEntryForTesting(std::optional<std::string>());  // an entry without home
  EXPECT_FALSE(DockIconAppearance::systemIsDark());
  EXPECT_EQ(DockIconAppearance::current(false), DockIconAppearance::regular(false));
}

}  // namespace
