#include "html/MarkdownHTMLStyle.hpp"

namespace {

MarkdownHTMLPalette defaultPalette(const char* MarkdownHTMLPaletteField::*column) {
  MarkdownHTMLPalette palette;
  for (const auto& field : paletteFields) palette.*field.member = field.*column;
  return palette;
}

}  // namespace

MarkdownHTMLPalette MarkdownHTMLPalette::defaultLight() { return defaultPalette(&MarkdownHTMLPaletteField::light); }

MarkdownHTMLPalette MarkdownHTMLPalette::defaultDark() { return defaultPalette(&MarkdownHTMLPaletteField::dark); }

MarkdownHTMLStyle MarkdownHTMLStyle::fallback() {
  MarkdownHTMLStyle style;
  style.colorScheme = ColorScheme::automatic;
  return style;
}
