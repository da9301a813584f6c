// The look of a preview page: fonts, sizes, width, colour scheme and the two palettes.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct MarkdownHTMLPalette {
  std::string background;
  std::string text;
  std::string heading;
  std::string secondary;
  std::string accent;
  std::string codeBackground;
  std::string codeText;
  std::string inlineCodeBackground;
  std::string highlight;
  std::string rule;
  std::string tableHeaderBackground;
  std::string tableBorder;

  static MarkdownHTMLPalette defaultLight();
  static MarkdownHTMLPalette defaultDark();

  static std::optional<MarkdownHTMLPalette> decode(const nlohmann::json& json);
  nlohmann::ordered_json encode() const;
  bool operator==(const MarkdownHTMLPalette&) const = default;
};

struct MarkdownHTMLStyle {
  enum class FontFamily { regular, mono, serif };
  enum class ColorScheme { light, dark, automatic };

  FontFamily fontFamily = FontFamily::mono;
  double fontSize = 16;
  double lineHeight = 1.6;
  double widthFraction = 0.7;
  ColorScheme colorScheme = ColorScheme::light;
  MarkdownHTMLPalette light = MarkdownHTMLPalette::defaultLight();
  MarkdownHTMLPalette dark = MarkdownHTMLPalette::defaultDark();

  // Every field at its initial value except the colour scheme, which follows the viewer.
  static MarkdownHTMLStyle fallback();

  static std::optional<MarkdownHTMLStyle> decode(const nlohmann::json& json);
  nlohmann::ordered_json encode() const;
  bool operator==(const MarkdownHTMLStyle&) const = default;
};

const char* rawValue(MarkdownHTMLStyle::FontFamily family);
const char* rawValue(MarkdownHTMLStyle::ColorScheme scheme);
std::optional<MarkdownHTMLStyle::FontFamily> fontFamilyFromRawValue(const std::string& raw);
std::optional<MarkdownHTMLStyle::ColorScheme> colorSchemeFromRawValue(const std::string& raw);
