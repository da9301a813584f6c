/*
 * Tests the stylesheet that a writer derives from a MarkdownHTMLStyle. The fallback style is
 * compared with a fixture file byte for byte. Each colour scheme is checked for which palette
 * blocks it writes. Width and font settings are checked for how they are clamped and formatted,
 * and fixed-point numbers against snprintf. Palette entries containing anything but ASCII letters
 * and digits must be replaced by the slot's default. Every check reads the UTF-8 of
 * writer.stylesheet(), the same text a page embeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PageBuilders.hpp"
#include "html/MarkdownHTMLWriter.hpp"
#include "html/NumberFormat.hpp"
#include "html/Stylesheet.hpp"

namespace {

using namespace page_test;

// A fresh writer has no math hook, so the sheet carries no math font rules.
std::string stylesheet(const MarkdownHTMLStyle& style) {
  MarkdownHTMLWriter writer;
  writer.style = style;
  return utf8(writer.stylesheet());
}

// Starting from the fallback means the scheme is the only difference between the sheets compared
// below.
MarkdownHTMLStyle withScheme(MarkdownHTMLStyle::ColorScheme scheme) {
  MarkdownHTMLStyle style = MarkdownHTMLStyle::fallback();
  style.colorScheme = scheme;
  return style;
}

TEST(Stylesheet, FallbackStyleIsWrittenExactly) {
  // The macro supplies the data folder as a string literal prefix. Reading in binary compares line
  // endings as stored, so any change to the fallback output needs the fixture rewritten.
  std::ifstream file(QUORVEL_TEST_DATA "/html/stylesheet-fallback.css", std::ios::binary);
  ASSERT_TRUE(file) << "missing fixture";
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(stylesheet(MarkdownHTMLStyle::fallback()), expected.str());
}

// Light writes only light values and ends with the print rules. Dark writes only dark values, adds
// color-scheme: dark and inverts math images. Automatic writes the light palette, then the dark
// palette inside a prefers-color-scheme query, then the shared root variables.
TEST(Stylesheet, ColourSchemesChooseTheirBlocks) {
  using Scheme = MarkdownHTMLStyle::ColorScheme;
  const std::string lightTail =
      "img.math-inline { vertical-align: middle; }\n\n@media print { body { background: #fff; } .markdown-body "
      "{ width: 100%; padding: 0; } }";

  std::string light = stylesheet(withScheme(Scheme::light));
  EXPECT_TRUE(light.starts_with(":root {\n  --bg: #FFFFFF;"));
  EXPECT_EQ(light.find("color-scheme: dark"), std::string::npos);
  EXPECT_EQ(light.find("#636874"), std::string::npos);  // no dark token colour
  EXPECT_EQ(light.find("invert(0.9)"), std::string::npos);
  EXPECT_TRUE(light.ends_with(lightTail));

  std::string dark = stylesheet(withScheme(Scheme::dark));
  EXPECT_TRUE(dark.starts_with(":root {\n  --bg: #1E1E1E;"));
  EXPECT_NE(dark.find("  --border: #3A3A3D;\n  color-scheme: dark;\n}\n.tok-comment { color: #636874; }\n"),
            std::string::npos);
  EXPECT_EQ(dark.find("#FFFFFF"), std::string::npos);
  EXPECT_EQ(dark.find("prefers-color-scheme"), std::string::npos);
  EXPECT_NE(dark.find("\nimg.math-inline, img.math-block { filter: invert(0.9); }\n@media print"),
            std::string::npos);

  std::string automatic = stylesheet(withScheme(Scheme::automatic));
  // The two finds pin the media block between the light token colours and the shared variables
  // that follow the dark ones.
  EXPECT_NE(automatic.find(".tok-annotation { color: #756300; }\n@media (prefers-color-scheme: dark) {\n:root {\n"
                           "  --bg: #1E1E1E;"),
            std::string::npos);
  EXPECT_NE(automatic.find(".tok-annotation { color: #D4C44E; }\n}\n:root {\n  --mmd-node-fill"), std::string::npos);
}

TEST(Stylesheet, NumbersAndFontsAreFormatted) {
  struct Case {
    double widthFraction;
    std::string width;
  };
  // Fractions become whole percentages held to 30..100. For example, 0.305 gives 31, 0.994 gives
  // 99, 0.995 gives 100, 0.1 and -2 give 30, and 7.5 gives 100.
  const Case widths[] = {{0.3, "30"},  {0.1, "30"},  {-2, "30"},    {0.305, "31"}, {0.7, "70"},
                         {0.994, "99"}, {0.995, "100"}, {1, "100"}, {7.5, "100"}};
  for (const Case& c : widths) {
    MarkdownHTMLStyle style = MarkdownHTMLStyle::fallback();
    style.widthFraction = c.widthFraction;
    EXPECT_NE(stylesheet(style).find("\n  width: " + c.width + "%;\n"), std::string::npos) << c.widthFraction;
  }
  // NaN falls back to the lower bound of 30.
  EXPECT_EQ(Stylesheet::widthPercent(std::nan("")), 30);

  MarkdownHTMLStyle style = MarkdownHTMLStyle::fallback();
  // Font size is written with one decimal and line height with two, so 15 gives "15.0px" and 1.5
  // gives "1.50".
  style.fontSize = 15;
  style.lineHeight = 1.5;
  style.fontFamily = MarkdownHTMLStyle::FontFamily::serif;
  std::string css = stylesheet(style);
  EXPECT_NE(css.find("  font-family: \"New York\", ui-serif, Charter, Georgia, \"Times New Roman\", serif;\n"
                     "  font-size: 15.0px;\n  line-height: 1.50;\n"),
            std::string::npos);
  // Inline code keeps the monospace stack whatever the body font.
  EXPECT_NE(css.find("code { font-family: ui-monospace, \"SF Mono\""), std::string::npos);

  // Switching back to regular must give the system sans stack.
  style.fontFamily = MarkdownHTMLStyle::FontFamily::regular;
  EXPECT_NE(stylesheet(style).find("  font-family: -apple-system, BlinkMacSystemFont, \"SF Pro Text\""),
            std::string::npos);
}

TEST(Stylesheet, FixedFormattingMatchesCWhateverTheLocale) {
  // Covers binary fractions such as 2.675 and 0.125, negative zero, and 1e300. In fixed notation
  // 1e300 needs over 300 digits, hence the 512-byte buffer.
  const double values[] = {16, 0.05, 0.25, 0.125, 2.675, -0.125, -0.0, 1e300, -1e-300, 123456789.987654321};
  for (double value : values) {
    for (int digits : {1, 2}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", digits, value);
      EXPECT_EQ(NumberFormat::fixed(value, digits), expected) << value;
    }
  }
}

// Both the light background and the dark accent receive the stored text. Letters and digits,
// including a colour name, pass through. Punctuation, spaces, line breaks or non-ASCII letters
// make the slot fall back to its default.
TEST(Stylesheet, PaletteValuesAreWrittenOnlyWhenPlainLettersAndDigits) {
  struct Case {
    std::string stored;
    std::string written;
  };
  const Case cases[] = {
      {"123ABC", "123ABC"},
      {"red", "red"},  // taken as stored, without validation
      {"", ""},
      {"000; } body { display:none", "FFFFFF"},
      {"FFF</style><script>alert(1)</script>", "FFFFFF"},
      {"\"x\"", "FFFFFF"},
      {"12 34", "FFFFFF"},
      {"ab\ncd", "FFFFFF"},
      {"caf\xC3\xA9", "FFFFFF"},
  };
  for (const Case& c : cases) {
    MarkdownHTMLStyle style = MarkdownHTMLStyle::fallback();
    style.light.background = c.stored;
    style.dark.accent = c.stored;
    std::string css = stylesheet(style);
    EXPECT_TRUE(css.starts_with(":root {\n  --bg: #" + c.written + ";\n  --text: #2E2E2E;")) << c.stored;
    // FFFFFF marks a rejected value, so the dark accent then expects its own default instead.
    std::string darkAccent = c.written == "FFFFFF" ? "FF6B5E" : c.written;  // the dark default
    EXPECT_NE(css.find("  --accent: #" + darkAccent + ";\n  --code-bg: #2A2A2C;"), std::string::npos) << c.stored;
  }
}

}  // namespace
