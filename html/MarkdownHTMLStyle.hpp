// The look of a preview page: fonts, sizes, width, colour scheme and the two palettes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RawValues.hpp"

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
  bool operator==(const MarkdownHTMLPalette&) const = default;
};

// One row per colour: the member, its key in the settings file, its CSS custom property and
// its two defaults. Decoding, encoding, the defaults and the stylesheet all walk this table.
struct MarkdownHTMLPaletteField {
  std::string MarkdownHTMLPalette::*member;
  const char* key;
  std::u16string_view property;
  const char* light;
  const char* dark;
};

inline constexpr std::array<MarkdownHTMLPaletteField, 12> paletteFields{{
    {&MarkdownHTMLPalette::background, "background", u"bg", "FFFFFF", "1E1E1E"},
    {&MarkdownHTMLPalette::text, "text", u"text", "2E2E2E", "D4D4D4"},
    {&MarkdownHTMLPalette::heading, "heading", u"heading", "1C1C1C", "EDEDED"},
    {&MarkdownHTMLPalette::secondary, "secondary", u"secondary", "6B6B6B", "A8A8A8"},
    {&MarkdownHTMLPalette::accent, "accent", u"accent", "D9483B", "FF6B5E"},
    {&MarkdownHTMLPalette::codeBackground, "codeBackground", u"code-bg", "F3F3F5", "2A2A2C"},
    {&MarkdownHTMLPalette::codeText, "codeText", u"code-text", "29292E", "E2E2E6"},
    {&MarkdownHTMLPalette::inlineCodeBackground, "inlineCodeBackground", u"inline-code-bg", "EDEDEF", "323235"},
    {&MarkdownHTMLPalette::highlight, "highlight", u"highlight", "FFED8C", "6B5A12"},
    {&MarkdownHTMLPalette::rule, "rule", u"rule", "D1D1D4", "3A3A3D"},
    {&MarkdownHTMLPalette::tableHeaderBackground, "tableHeaderBackground", u"th-bg", "F2F2F5", "2A2A2C"},
    {&MarkdownHTMLPalette::tableBorder, "tableBorder", u"border", "D6D6D9", "3A3A3D"},
}};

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

  bool operator==(const MarkdownHTMLStyle&) const = default;
};

inline constexpr std::array<RawValueCase<MarkdownHTMLStyle::FontFamily>, 3> fontFamilyRawValues{{
    {MarkdownHTMLStyle::FontFamily::regular, "Regular"},
    {MarkdownHTMLStyle::FontFamily::mono, "Mono"},
    {MarkdownHTMLStyle::FontFamily::serif, "Serif"},
}};

inline constexpr std::array<RawValueCase<MarkdownHTMLStyle::ColorScheme>, 3> colorSchemeRawValues{{
    {MarkdownHTMLStyle::ColorScheme::light, "light"},
    {MarkdownHTMLStyle::ColorScheme::dark, "dark"},
    {MarkdownHTMLStyle::ColorScheme::automatic, "automatic"},
}};

inline const char* rawValue(MarkdownHTMLStyle::FontFamily family) { return rawValueIn(fontFamilyRawValues, family); }
inline const char* rawValue(MarkdownHTMLStyle::ColorScheme scheme) { return rawValueIn(colorSchemeRawValues, scheme); }
