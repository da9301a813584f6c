// The two choices the host offers for the Dock icon: where the tint comes from and which
// artwork is drawn. Both are stored by their raw values.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

struct DockIconColorSource {
  enum Case : unsigned char { app, system, original };

  // The host's preference key for this choice; nothing here reads it.
  static constexpr std::string_view defaultsKey = "appearance.dockIcon.source";
  static const std::array<DockIconColorSource, 3> allCases;

  constexpr DockIconColorSource(Case c) : value(c) {}
  constexpr operator Case() const { return value; }

  std::string_view rawValue() const;
  // Exact, case-sensitive match of a raw value.
  static std::optional<DockIconColorSource> init(std::string_view rawValue);

  Case value;
};

struct DockIconArtwork {
  enum Case : unsigned char { current, classic };

  static constexpr std::string_view defaultsKey = "appearance.dockIcon.artwork";
  static const std::array<DockIconArtwork, 2> allCases;

  constexpr DockIconArtwork(Case c) : value(c) {}
  constexpr operator Case() const { return value; }

  std::string_view rawValue() const;
  static std::optional<DockIconArtwork> init(std::string_view rawValue);

  Case value;
};

template <>
struct std::hash<DockIconColorSource> {
  std::size_t operator()(DockIconColorSource s) const noexcept { return s.value; }
};
template <>
struct std::hash<DockIconArtwork> {
  std::size_t operator()(DockIconArtwork a) const noexcept { return a.value; }
};
