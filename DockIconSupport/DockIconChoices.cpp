#include "DockIconSupport/DockIconChoices.hpp"

#include "platform/RawValues.hpp"

namespace {

constexpr std::array<RawValueCase<DockIconColorSource::Case>, 3> sourceRawValues{{
    {DockIconColorSource::app, "app"},
    {DockIconColorSource::system, "system"},
    {DockIconColorSource::original, "original"},
}};

constexpr std::array<RawValueCase<DockIconArtwork::Case>, 2> artworkRawValues{{
    {DockIconArtwork::current, "current"},
    {DockIconArtwork::classic, "classic"},
}};

}  // namespace

const std::array<DockIconColorSource, 3> DockIconColorSource::allCases{DockIconColorSource::app,
                                                                       DockIconColorSource::system,
                                                                       DockIconColorSource::original};
const std::array<DockIconArtwork, 2> DockIconArtwork::allCases{DockIconArtwork::current, DockIconArtwork::classic};

std::string_view DockIconColorSource::rawValue() const { return rawValueIn(sourceRawValues, value); }

std::optional<DockIconColorSource> DockIconColorSource::init(std::string_view rawValue) {
  if (auto found = caseIn(sourceRawValues, rawValue)) return DockIconColorSource(*found);
  return std::nullopt;
}

std::string_view DockIconArtwork::rawValue() const { return rawValueIn(artworkRawValues, value); }

std::optional<DockIconArtwork> DockIconArtwork::init(std::string_view rawValue) {
  if (auto found = caseIn(artworkRawValues, rawValue)) return DockIconArtwork(*found);
  return std::nullopt;
}
