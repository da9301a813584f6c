#include "DockIconSupport/DockIconChoices.hpp"

const std::array<DockIconColorSource, 3> DockIconColorSource::allCases{DockIconColorSource::app,
                                                                       DockIconColorSource::system,
                                                                       DockIconColorSource::original};
const std::array<DockIconArtwork, 2> DockIconArtwork::allCases{DockIconArtwork::current, DockIconArtwork::classic};

std::string_view DockIconColorSource::rawValue() const {
  switch (value) {
    case app: return "app";
    case system: return "system";
    case original: return "original";
  }
  return "";
}

std::optional<DockIconColorSource> DockIconColorSource::init(std::string_view rawValue) {
  for (auto c : allCases)
    if (c.rawValue() == rawValue) return c;
  return std::nullopt;
}

std::string_view DockIconArtwork::rawValue() const {
  switch (value) {
    case current: return "current";
    case classic: return "classic";
  }
  return "";
}

std::optional<DockIconArtwork> DockIconArtwork::init(std::string_view rawValue) {
  for (auto a : allCases)
    if (a.rawValue() == rawValue) return a;
  return std::nullopt;
}
