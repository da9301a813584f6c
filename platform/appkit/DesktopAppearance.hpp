// The desktop's appearance as its settings portal reports it (namespace org.freedesktop.appearance),
// and what it means for the global preference keys. The preferences file stays the override: these
// values only stand in for keys the file does not set.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/appkit/PropertyList.hpp"

struct DesktopAppearance {
  // "color-scheme" as answered: 0 no preference, 1 dark, 2 light (other values mean 0).
  std::optional<std::uint32_t> colorScheme;
  // "accent-color" as answered, sRGB components nominally 0...1.
  std::optional<std::array<double, 3>> accentColor;

  // The value the desktop gives a global preference key: "AppleInterfaceStyle" is "Dark" for a dark
  // scheme; "AppleIconAppearanceTheme" is "RegularAutomatic" once the scheme is known (icons follow
  // the scheme). None for every other key and when the portal said nothing.
  std::optional<PropertyListValue> preferenceValue(std::string_view key) const;

  // The accent when it is present and every component is within 0...1.
  std::optional<std::array<double, 3>> accent() const;

  friend bool operator==(const DesktopAppearance&, const DesktopAppearance&) = default;
};

// The process's view of the desktop's appearance: empty until a portal answers. Written by the bus
// thread, read from any thread.
class DesktopAppearanceStore {
 public:
  static DesktopAppearanceStore& shared();

  DesktopAppearance current() const;
  // Replaces the value; returns the previous one.
  DesktopAppearance replace(DesktopAppearance appearance);

 private:
  DesktopAppearanceStore() = default;
  mutable std::mutex lock_;
  DesktopAppearance value_;
};
