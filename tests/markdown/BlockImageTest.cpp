/*
 * Tests two line-level helpers. standaloneImage accepts a line only when, apart from surrounding
 * whitespace, it is exactly one image, and returns its alt text and source.
 * ExportInlineParser::destination trims a link destination, drops a quoted title and unwraps angle
 * brackets.
 */
#include <gtest/gtest.h>

#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/Text.hpp"

namespace {

TEST(BlockImage, RecognisesLinesThatAreOneImage) {
  using Image = std::pair<std::u16string, std::u16string>;  // alt, source
  // Parentheses in the source must balance or be escaped. Brackets in the alt, trailing text, an
  // empty source, or a combining mark on "!" or "(" reject the line.
  const std::pair<std::u16string, std::optional<Image>> cases[] = {
      {u"![x](y.png)", Image{u"x", u"y.png"}},
      {u" \t![](a b.png 'T') ", Image{u"", u"a b.png"}},
      {u"![a](b.png) trailing", std::nullopt},
      {u"![a [b]](c.png)", std::nullopt},
      {u"![a](  )", std::nullopt},
      {u"![a](x)(y)", std::nullopt},  // the image ends at its own ")"
      {u"![a](x.png) [b](y)", std::nullopt},
      {u"![a](x (1).png)", Image{u"a", u"x (1).png"}},
      {u"![a](x\\).png)", Image{u"a", u"x\\).png"}},
      {u"![a](x(\u0301).png)", std::nullopt},  // "(" with a mark is another character
      {u"![a]](b)", std::nullopt},
      {u"!\u0301[a](b)", std::nullopt},
      {u"[a](b)", std::nullopt},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(ExportMarkdownParser::standaloneImage(line), expected) << Text::toUTF8(line);
  }
}

TEST(BlockImage, CleansLinkDestinations) {
  // Only a quoted title is dropped, and a parenthesised one stays. Trimming includes ideographic
  // and no-break spaces, and "<x" without ">" is kept as written.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"  page.md  ", u"page.md"},
      {u"page.md \"Title\"", u"page.md"},
      {u"page.md 'Title'", u"page.md"},
      {u"a 'b' c \"d\"", u"a 'b' c"},   // a quotation mark wins over an earlier apostrophe
      {u"<x y> \"t\"", u"x y"},
      {u"< x >", u" x "},
      {u"<x", u"<x"},
      {u"page.md (Title)", u"page.md (Title)"},
      {u"\u3000a\u00A0", u"a"},
      {u"", u""},
  };
  for (const auto& [raw, expected] : cases) {
    EXPECT_EQ(ExportInlineParser::destination(raw), expected) << Text::toUTF8(raw);
  }
}

}  // namespace
