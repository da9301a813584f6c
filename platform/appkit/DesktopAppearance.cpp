#include "platform/appkit/DesktopAppearance.hpp"

#include <algorithm>
#include <cmath>
#include <string>

std::optional<PropertyListValue> DesktopAppearance::preferenceValue(std::string_view key) const {
  if (!colorScheme) return std::nullopt;
  if (key == "AppleInterfaceStyle" && *colorScheme == 1) return PropertyListValue(std::string("Dark"));
  if (key == "AppleIconAppearanceTheme") return PropertyListValue(std::string("RegularAutomatic"));
  return std::nullopt;
}

std::optional<std::array<double, 3>> DesktopAppearance::accent() const {
  if (!accentColor) return std::nullopt;
  // The portal's way of saying "no accent" is a value outside the range.
  bool inRange = std::all_of(accentColor->begin(), accentColor->end(),
                             [](double c) { return std::isfinite(c) && c >= 0 && c <= 1; });
  return inRange ? accentColor : std::nullopt;
}

DesktopAppearanceStore& DesktopAppearanceStore::shared() {
  static DesktopAppearanceStore* instance = new DesktopAppearanceStore();  // read until the process ends
  return *instance;
}

DesktopAppearance DesktopAppearanceStore::current() const {
  std::lock_guard guard(lock_);
  return value_;
}

DesktopAppearance DesktopAppearanceStore::replace(DesktopAppearance appearance) {
  std::lock_guard guard(lock_);
  std::swap(value_, appearance);
  return appearance;
}
