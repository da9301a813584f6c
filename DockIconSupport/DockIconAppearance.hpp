// Whether the Dock icon is drawn light or dark, or left to the system's own icon theme.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

struct DockIconAppearance {
  struct Regular {
    bool isDark;
    friend bool operator==(const Regular&, const Regular&) = default;
  };
  struct System {
    friend bool operator==(const System&, const System&) = default;
  };
  std::variant<Regular, System> value;

  static DockIconAppearance regular(bool isDark) { return {Regular{isDark}}; }
  static DockIconAppearance system() { return {System{}}; }

  // "AppleInterfaceStyle" is the string "Dark"; read without synchronising first.
  static bool systemIsDark();

  // The icon theme (absent, "RegularLight", "RegularDark", "RegularAutomatic" or any other
  // string) and dark mode to an appearance.
  static DockIconAppearance resolve(std::optional<std::string_view> theme, bool systemIsDark);

  // Synchronises the global preferences, then resolves "AppleIconAppearanceTheme"; a value that
  // is not a string counts as absent.
  static DockIconAppearance current(bool systemIsDark);

  // The dark flag of a regular appearance; none for the system's.
  std::optional<bool> regularIsDark() const;

  friend bool operator==(const DockIconAppearance&, const DockIconAppearance&) = default;
};
