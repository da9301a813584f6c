#include "preview/QuickLookPreviewSettings.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/FileSystem.hpp"

namespace {

std::optional<std::string> absoluteEnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// Integers only; a number written with a zero fraction still names an integer.
std::optional<std::int64_t> integerValue(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> containerURLForSecurityApplicationGroupIdentifier(const std::string& group) {
  if (auto config = absoluteEnvironmentPath("XDG_CONFIG_HOME"))
    return FileSystem::appendingPathComponent(*config, group);
  if (auto home = absoluteEnvironmentPath("HOME"))
    return FileSystem::appendingPathComponent(FileSystem::appendingPathComponent(*home, ".config"), group);
  return std::nullopt;
}

std::optional<std::string> QuickLookPreviewSettings::sharedFileURL() {
  auto container = containerURLForSecurityApplicationGroupIdentifier(QUORVEL_APP_GROUP);
  if (!container) return std::nullopt;
  return FileSystem::appendingPathComponent(*container,
                                            "Library/Application Support/QuickLookPreviewSettings.json");
}

std::optional<QuickLookPreviewSettings> QuickLookPreviewSettings::decode(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  auto version = json.find("version");
  auto style = json.find("style");
  if (version == json.end() || style == json.end()) return std::nullopt;
  auto number = integerValue(*version);
  auto decodedStyle = MarkdownHTMLStyleJSON::decode(*style);
  if (!number || !decodedStyle) return std::nullopt;
  return QuickLookPreviewSettings{*number, std::move(*decodedStyle)};
}

std::optional<QuickLookPreviewSettings> QuickLookPreviewSettings::fromJSON(std::string_view bytes) {
  nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return decode(json);
}

nlohmann::ordered_json QuickLookPreviewSettings::encode() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["version"] = version;
  json["style"] = MarkdownHTMLStyleJSON::encode(style);
  return json;
}
