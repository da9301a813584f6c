#include <gtest/gtest.h>

#include "markdown/ListParser.hpp"
#include "platform/Text.hpp"

namespace {

using ExportMarkdownParser::ListMarker;

struct MarkerCase {
  const char* line;
  std::optional<ListMarker> expected;  // content is compared by its text
  const char* content = "";
};

TEST(ListMarker, RecognisesBulletsAndNumbers) {
  const MarkerCase cases[] = {
      {"- a", ListMarker{0, 2, false, 0, {}}, "a"},
      {"  *   spaced", ListMarker{2, 4, false, 0, {}}, "  spaced"},
      {"\t+ tab", ListMarker{4, 6, false, 0, {}}, "tab"},
      {" \t-\tx", ListMarker{5, 7, false, 0, {}}, "x"},
      {"\xE2\x80\xA2 item", ListMarker{0, 2, false, 0, {}}, "item"},
      {"- ", ListMarker{0, 2, false, 0, {}}, ""},
      {"-", std::nullopt},
      {"-x", std::nullopt},
      {"- - -", std::nullopt},
      {"* * *", std::nullopt},
      {"- -\t-", ListMarker{0, 2, false, 0, {}}, "-\t-"},
      {"1. a", ListMarker{0, 3, true, 1, {}}, "a"},
      {"  12) b", ListMarker{2, 6, true, 12, {}}, "b"},
      {"007. x", ListMarker{0, 5, true, 7, {}}, "x"},
      {"0. x", ListMarker{0, 3, true, 0, {}}, "x"},
      {"123456789. x", ListMarker{0, 11, true, 123456789, {}}, "x"},
      {"1234567890. x", std::nullopt},
      {"1.", std::nullopt},
      {"1.x", std::nullopt},
      {"1: x", std::nullopt},
      {"   ", std::nullopt},
      {"", std::nullopt},
      // A combining mark joins the character before it, which is then no marker part.
      {"-\xCC\x81 x", std::nullopt},
      {"1\xCC\x81. x", std::nullopt},
      {"1.\xCC\x81 x", std::nullopt},
      {"- \xCC\x81x", std::nullopt},
  };
  for (const auto& c : cases) {
    std::u16string line = Text::fromUTF8(c.line);
    auto marker = ExportMarkdownParser::listMarker(line);
    ASSERT_EQ(marker.has_value(), c.expected.has_value()) << "«" << c.line << "»";
    if (!marker) continue;
    EXPECT_EQ(marker->indent, c.expected->indent) << c.line;
    EXPECT_EQ(marker->contentIndent, c.expected->contentIndent) << c.line;
    EXPECT_EQ(marker->ordered, c.expected->ordered) << c.line;
    EXPECT_EQ(marker->number, c.expected->number) << c.line;
    EXPECT_EQ(marker->content, Text::fromUTF8(c.content)) << c.line;
  }
}

TEST(ListMarker, MeasuresAndRemovesColumns) {
  using ExportMarkdownParser::leadingColumns;
  using ExportMarkdownParser::removingColumns;
  EXPECT_EQ(leadingColumns(u"  \t x"), 7);
  EXPECT_EQ(leadingColumns(u"x  "), 0);
  EXPECT_EQ(leadingColumns(u" \u0301x"), 0);  // the space carries a mark: not indentation
  EXPECT_EQ(removingColumns(2, u"    x"), u"  x");
  EXPECT_EQ(removingColumns(2, u" \tx"), u"x");  // a tab may remove more than asked
  EXPECT_EQ(removingColumns(0, u"  x"), u"  x");
  EXPECT_EQ(removingColumns(-3, u"  x"), u"  x");
  EXPECT_EQ(removingColumns(9, u"  x "), u"x ");
}

}  // namespace
