#include "preview/MarkdownHTMLStyleJSON.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace {

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> stringMember(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// Integers and fractions alike; values are taken as they are.
std::optional<double> numberMember(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = member(object, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  double number = value->get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace

namespace MarkdownHTMLStyleJSON {

std::optional<MarkdownHTMLPalette> decodePalette(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  MarkdownHTMLPalette palette;
  for (const auto& field : paletteFields) {
    auto value = stringMember(json, field.key);
    if (!value) return std::nullopt;
    palette.*field.member = std::move(*value);
  }
  return palette;
}

nlohmann::ordered_json encode(const MarkdownHTMLPalette& palette) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& field : paletteFields) json[field.key] = palette.*field.member;
  return json;
}

std::optional<MarkdownHTMLStyle> decode(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  auto family = stringMember(json, "fontFamily");
  auto fontSize = numberMember(json, "fontSize");
  auto lineHeight = numberMember(json, "lineHeight");
  auto widthFraction = numberMember(json, "widthFraction");
  auto scheme = stringMember(json, "colorScheme");
  const nlohmann::json* light = member(json, "light");
  const nlohmann::json* dark = member(json, "dark");
  if (!family || !fontSize || !lineHeight || !widthFraction || !scheme || !light || !dark)
    return std::nullopt;
  auto familyCase = caseIn(fontFamilyRawValues, *family);
  auto schemeCase = caseIn(colorSchemeRawValues, *scheme);
  auto lightPalette = decodePalette(*light);
  auto darkPalette = decodePalette(*dark);
  if (!familyCase || !schemeCase || !lightPalette || !darkPalette) return std::nullopt;
  return MarkdownHTMLStyle{*familyCase, *fontSize, *lineHeight, *widthFraction,
                           *schemeCase, std::move(*lightPalette), std::move(*darkPalette)};
}

nlohmann::ordered_json encode(const MarkdownHTMLStyle& style) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["fontFamily"] = rawValue(style.fontFamily);
  json["fontSize"] = style.fontSize;
  json["lineHeight"] = style.lineHeight;
  json["widthFraction"] = style.widthFraction;
  json["colorScheme"] = rawValue(style.colorScheme);
  json["light"] = encode(style.light);
  json["dark"] = encode(style.dark);
  return json;
}

}  // namespace MarkdownHTMLStyleJSON
