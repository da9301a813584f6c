/*
 * Table tests for MarkdownFrontMatterParser. parse finds a block opened and closed by lines of
 * exactly three hyphens at the start of the text, or after one image-default-size comment line,
 * and openingDelimiterLocation reports where that opening line must start.
 */
#include <gtest/gtest.h>

#include "markdown/MarkdownFrontMatterParser.hpp"
#include "platform/Text.hpp"

namespace {

struct FrontMatterCase {
  const char* text;
  // The four ranges are start and length of the whole block, the opening line with its ending, the
  // content and the closing line. For "---\ntitle: x\n---\n" these are 4 + 9 + 4 = 17.
  std::optional<MarkdownFrontMatter> expected;
};

TEST(FrontMatter, FindsTheBlockAndItsRanges) {
  // A "\r\n" ending counts in the ranges. The leading comment is matched ignoring case, but
  // "huge", trailing text after it, or nothing after it all give no block.
  const FrontMatterCase cases[] = {
      {"---\ntitle: x\n---\nBody", MarkdownFrontMatter{{0, 17}, {0, 4}, {4, 9}, {13, 4}}},
      {"---\n---\nBody", MarkdownFrontMatter{{0, 8}, {0, 4}, {4, 0}, {4, 4}}},
      {"---\na\n---", MarkdownFrontMatter{{0, 9}, {0, 4}, {4, 2}, {6, 3}}},
      {"---\r\na\r\n---\r\nB", MarkdownFrontMatter{{0, 13}, {0, 5}, {5, 3}, {8, 5}}},
      {"---\na\n...\nb", std::nullopt},
      {"---\na\nb", std::nullopt},
      {" ---\na\n---\n", std::nullopt},
      {"--- \na\n---\n", std::nullopt},
      {"----\na\n----\n", std::nullopt},
      {"x\n---\na\n---\n", std::nullopt},
      {"---", std::nullopt},
      {"--", std::nullopt},
      {"", std::nullopt},
      {"<!-- image-default-size: large -->\n---\na: b\n---\nBody",
       MarkdownFrontMatter{{35, 13}, {35, 4}, {39, 5}, {44, 4}}},
      {"<!--IMAGE-DEFAULT-SIZE:big-->\n---\n---\n", MarkdownFrontMatter{{30, 8}, {30, 4}, {34, 0}, {34, 4}}},
      {"<!-- image-default-size: huge -->\n---\na\n---\n", std::nullopt},
      {"<!-- image-default-size: small --> x\n---\na\n---\n", std::nullopt},
      {"<!-- image-default-size: small -->", std::nullopt},
      {"<!-- image-default-size: small -->\n", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkdownFrontMatterParser::parse(Text::fromUTF8(c.text)), c.expected) << c.text;
  }
}

TEST(FrontMatter, ReportsWhereTheOpeningLineMustStand) {
  // The location follows the comment's 34 units and its line feed, giving 35. Without a following
  // line it is 0.
  EXPECT_EQ(MarkdownFrontMatterParser::openingDelimiterLocation(u"<!-- image-default-size: small -->\n---"), 35u);
  EXPECT_EQ(MarkdownFrontMatterParser::openingDelimiterLocation(u"<!-- image-default-size: small -->"), 0u);
  EXPECT_EQ(MarkdownFrontMatterParser::openingDelimiterLocation(u"---\n"), 0u);
  // U+2028 ends the line but, not being a carriage return or line feed, stays in its content.
  EXPECT_EQ(MarkdownFrontMatterParser::openingDelimiterLocation(u"<!-- image-default-size: big -->\u2028x"), 0u);
  // With "big" the comment is 32 units, and the "\r\n" ending brings the location to 34.
  EXPECT_EQ(MarkdownFrontMatterParser::openingDelimiterLocation(u"<!-- image-default-size: big -->\r\nx"), 34u);
}

}  // namespace
