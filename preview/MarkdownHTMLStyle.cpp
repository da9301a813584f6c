#include "preview/MarkdownHTMLStyle.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace {

using Field = std::string MarkdownHTMLPalette::*;

// Keys in declared order, with the member each one fills.
constexpr std::array<std::pair<const char*, Field>, 12> paletteKeys{{
    {"background", &MarkdownHTMLPalette::background},
    {"text", &MarkdownHTMLPalette::text},
    {"heading", &MarkdownHTMLPalette::heading},
    {"secondary", &MarkdownHTMLPalette::secondary},
    {"accent", &MarkdownHTMLPalette::accent},
    {"codeBackground", &MarkdownHTMLPalette::codeBackground},
    {"codeText", &MarkdownHTMLPalette::codeText},
    {"inlineCodeBackground", &MarkdownHTMLPalette::inlineCodeBackground},
    {"highlight", &MarkdownHTMLPalette::highlight},
    {"rule", &MarkdownHTMLPalette::rule},
    {"tableHeaderBackground", &MarkdownHTMLPalette::tableHeaderBackground},
    {"tableBorder", &MarkdownHTMLPalette::tableBorder},
}};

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

MarkdownHTMLPalette MarkdownHTMLPalette::defaultLight() {
  return {"FFFFFF", "2E2E2E", "1C1C1C", "6B6B6B", "D9483B", "F3F3F5",
          "29292E", "EDEDEF", "FFED8C", "D1D1D4", "F2F2F5", "D6D6D9"};
}

MarkdownHTMLPalette MarkdownHTMLPalette::defaultDark() {
  return {"1E1E1E", "D4D4D4", "EDEDED", "A8A8A8", "FF6B5E", "2A2A2C",
          "E2E2E6", "323235", "6B5A12", "3A3A3D", "2A2A2C", "3A3A3D"};
}

std::optional<MarkdownHTMLPalette> MarkdownHTMLPalette::decode(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  MarkdownHTMLPalette palette;
  for (const auto& [key, field] : paletteKeys) {
    auto value = stringMember(json, key);
    if (!value) return std::nullopt;
    palette.*field = std::move(*value);
  }
  return palette;
}

nlohmann::ordered_json MarkdownHTMLPalette::encode() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, field] : paletteKeys) json[key] = this->*field;
  return json;
}

MarkdownHTMLStyle MarkdownHTMLStyle::fallback() {
  MarkdownHTMLStyle style;
  style.colorScheme = ColorScheme::automatic;
  return style;
}

std::optional<MarkdownHTMLStyle> MarkdownHTMLStyle::decode(const nlohmann::json& json) {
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
  auto familyCase = fontFamilyFromRawValue(*family);
  auto schemeCase = colorSchemeFromRawValue(*scheme);
  auto lightPalette = MarkdownHTMLPalette::decode(*light);
  auto darkPalette = MarkdownHTMLPalette::decode(*dark);
  if (!familyCase || !schemeCase || !lightPalette || !darkPalette) return std::nullopt;
  return MarkdownHTMLStyle{*familyCase, *fontSize, *lineHeight, *widthFraction,
                           *schemeCase, std::move(*lightPalette), std::move(*darkPalette)};
}

nlohmann::ordered_json MarkdownHTMLStyle::encode() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["fontFamily"] = rawValue(fontFamily);
  json["fontSize"] = fontSize;
  json["lineHeight"] = lineHeight;
  json["widthFraction"] = widthFraction;
  json["colorScheme"] = rawValue(colorScheme);
  json["light"] = light.encode();
  json["dark"] = dark.encode();
  return json;
}

const char* rawValue(MarkdownHTMLStyle::FontFamily family) {
  switch (family) {
    case MarkdownHTMLStyle::FontFamily::regular: return "Regular";
    case MarkdownHTMLStyle::FontFamily::mono: return "Mono";
    case MarkdownHTMLStyle::FontFamily::serif: return "Serif";
  }
  return "Mono";
}

const char* rawValue(MarkdownHTMLStyle::ColorScheme scheme) {
  switch (scheme) {
    case MarkdownHTMLStyle::ColorScheme::light: return "light";
    case MarkdownHTMLStyle::ColorScheme::dark: return "dark";
    case MarkdownHTMLStyle::ColorScheme::automatic: return "automatic";
  }
  return "light";
}

std::optional<MarkdownHTMLStyle::FontFamily> fontFamilyFromRawValue(const std::string& raw) {
  using F = MarkdownHTMLStyle::FontFamily;
  for (F f : {F::regular, F::mono, F::serif})
    if (raw == rawValue(f)) return f;
  return std::nullopt;
}

std::optional<MarkdownHTMLStyle::ColorScheme> colorSchemeFromRawValue(const std::string& raw) {
  using C = MarkdownHTMLStyle::ColorScheme;
  for (C c : {C::light, C::dark, C::automatic})
    if (raw == rawValue(c)) return c;
  return std::nullopt;
}
