#include "DockIconSupport/DockIconState.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/FileSystem.hpp"

namespace {

using json = nlohmann::json;

const json* member(const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::optional<std::int64_t> integer(const json* value) {
  if (!value) return std::nullopt;
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
  if (value->is_number_unsigned()) {
    auto u = value->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value->is_number_float()) {
    // A number written with a fraction or exponent still decodes when it is exactly an integer.
    double d = value->get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<bool> boolean(const json* value) {
  if (!value || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::string> string(const json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<double> number(const json* value) {
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<DockIconRGB> colour(const json* value) {
  if (!value || !value->is_object()) return std::nullopt;
  auto red = number(member(*value, "red"));
  auto green = number(member(*value, "green"));
  auto blue = number(member(*value, "blue"));
  if (!red || !green || !blue) return std::nullopt;
  return DockIconRGB{*red, *green, *blue};
}

nlohmann::ordered_json encodedColour(const DockIconRGB& c) {
  nlohmann::ordered_json object;
  object["red"] = c.red;
  object["green"] = c.green;
  object["blue"] = c.blue;
  return object;
}

}  // namespace

DockIconState::DockIconState(DockIconColorSource source, DockIconArtwork artwork, bool followsSystemAccent,
                             std::optional<bool> darkFollowsSystemAccent, DockIconRGB light, DockIconRGB dark)
    : source(source),
      artwork(artwork),
      followsSystemAccent(followsSystemAccent),
      darkFollowsSystemAccent(darkFollowsSystemAccent.value_or(followsSystemAccent)),
      light(light),
      dark(dark) {}

bool DockIconState::isValid() const { return version == 1 && light.isValid() && dark.isValid(); }

std::string DockIconState::fileURL(std::string_view home, std::string_view bundleIdentifier) {
  std::string folder = FileSystem::appendingPathComponent(home, "Library/Application Support");
  folder = FileSystem::appendingPathComponent(folder, bundleIdentifier);
  return FileSystem::appendingPathComponent(folder, "DockIcon.json");
}

std::optional<DockIconState> DockIconState::read(const std::string& path) {
  auto data = FileSystem::readRegularFile(path, maximumFileSize);
  if (!data) return std::nullopt;
  auto state = decoded(*data);
  if (!state || !state->isValid()) return std::nullopt;
  return state;
}

void DockIconState::write(const std::string& path) const {
  if (!isValid()) return;
  std::string folder = FileSystem::deletingLastPathComponent(path);
  if (!folder.empty()) FileSystem::createDirectories(folder);
  FileSystem::writeAtomically(path, encoded());
}

std::string DockIconState::encoded() const {
  nlohmann::ordered_json object;
  object["version"] = version;
  object["source"] = source.rawValue();
  object["artwork"] = artwork.rawValue();
  object["followsSystemAccent"] = followsSystemAccent;
  object["darkFollowsSystemAccent"] = darkFollowsSystemAccent;
  object["light"] = encodedColour(light);
  object["dark"] = encodedColour(dark);
  return object.dump();
}

std::optional<DockIconState> DockIconState::decoded(std::string_view text) {
  json object = json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return std::nullopt;
  auto version = integer(member(object, "version"));
  auto sourceText = string(member(object, "source"));
  auto artworkText = string(member(object, "artwork"));
  auto follows = boolean(member(object, "followsSystemAccent"));
  auto darkFollows = boolean(member(object, "darkFollowsSystemAccent"));
  auto light = colour(member(object, "light"));
  auto dark = colour(member(object, "dark"));
  if (!version || !sourceText || !artworkText || !follows || !darkFollows || !light || !dark) return std::nullopt;
  auto source = DockIconColorSource::init(*sourceText);
  auto artwork = DockIconArtwork::init(*artworkText);
  if (!source || !artwork) return std::nullopt;
  DockIconState state(*source, *artwork, *follows, *darkFollows, *light, *dark);
  state.version = *version;
  return state;
}
