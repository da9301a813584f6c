#include <gtest/gtest.h>

#include "markdown/MarkdownTableParser.hpp"
#include "platform/Text.hpp"

namespace {

using Cells = std::vector<std::u16string>;
using A = MarkdownTableAlignment;

std::vector<std::u16string_view> views(const std::vector<std::u16string>& lines) {
  return {lines.begin(), lines.end()};
}

TEST(TableCells, SplitsRowsAtUnescapedPipes) {
  const std::pair<std::u16string, std::optional<Cells>> cases[] = {
      {u"| a | b |", Cells{u"a", u"b"}},
      {u"a | b", Cells{u"a", u"b"}},
      {u"| a | b ||", Cells{u"a", u"b", u""}},
      {u"| a \\| b |", Cells{u"a | b"}},
      {u"|", Cells{u""}},
      {u" \u3000| a |\t", Cells{u"a"}},
      {u"a \\\\| b", Cells{u"a \\", u"b"}},       // an escaped backslash, then a real pipe
      {u"| x \\|", Cells{u"x |"}},                // the closing pipe is escaped and stays
      {u"| \\* |  \\", Cells{u"\\*", u"\\"}},     // other escapes stay for the inline stage
      {u"no pipe", std::nullopt},
      {u"a \\| b", std::nullopt},
      {u"", std::nullopt},
      {u"a |\u0301 b", std::nullopt},            // a pipe with a mark is no pipe
      {u"a \\\u0301| b", Cells{u"a \\\u0301", u"b"}},  // nor is a backslash with a mark an escape
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(MarkdownTableParser::cells(line), expected) << Text::toUTF8(line);
  }
}

TEST(TableCells, ReadsDelimiterRows) {
  const std::pair<Cells, std::optional<std::vector<A>>> cases[] = {
      {{u"---", u":---", u"---:", u":---:", u" ::-----:: "}, std::vector{A::none, A::left, A::right, A::center, A::center}},
      {{}, std::vector<A>{}},
      {{u"--"}, std::nullopt},
      {{u":-:"}, std::nullopt},
      {{u"- - -"}, std::nullopt},
      {{u"---", u""}, std::nullopt},
      {{u":"}, std::nullopt},
  };
  for (const auto& [cells, expected] : cases) EXPECT_EQ(MarkdownTableParser::alignments(cells), expected);
}

TEST(TableCells, TellsEscapes) {
  EXPECT_TRUE(MarkdownTableParser::isEscapedCharacter(1, u"\\|"));
  EXPECT_FALSE(MarkdownTableParser::isEscapedCharacter(2, u"\\\\|"));
  EXPECT_TRUE(MarkdownTableParser::isEscapedCharacter(3, u"\\\\\\|"));
  EXPECT_FALSE(MarkdownTableParser::isEscapedCharacter(0, u"|"));
  EXPECT_TRUE(MarkdownTableParser::containsUnescapedPipe(u"\\| |"));
  EXPECT_FALSE(MarkdownTableParser::containsUnescapedPipe(u"a \\| b \\|"));
}

TEST(TableLines, RecognisesAndCountsLines) {
  std::vector<std::u16string> lines{u"| a | b |", u"|---|:---:|", u"| 1 | 2 |", u"", u"| 3 | 4 |"};
  auto table = MarkdownTableParser::parseTableLines(views(lines));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headers, (Cells{u"a", u"b"}));
  EXPECT_EQ(table->alignments, (std::vector{A::none, A::center}));
  EXPECT_EQ(table->rows, std::vector<Cells>{(Cells{u"1", u"2"})});
  EXPECT_EQ(table->consumedLineCount, 3);

  std::vector<std::u16string> headerOnly{u"a | b", u"--- | ---"};
  auto bare = MarkdownTableParser::parseTableLines(views(headerOnly));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->rows.empty());
  EXPECT_EQ(bare->consumedLineCount, 2);

  std::vector<std::u16string> one{u"| a | b |"};
  EXPECT_FALSE(MarkdownTableParser::parseTableLines(views(one)));
}

TEST(TableLines, NormalizesLineControlsAndPadsToTheCount) {
  EXPECT_EQ(MarkdownTableParser::normalized({u"a\r\nb\nc\rd\te"}, 3), (Cells{u"a b c d e", u"", u""}));
  EXPECT_EQ(MarkdownTableParser::normalized({u"a", u"b", u"c"}, 1), (Cells{u"a", u"b", u"c"}));
}

// One wide row must not multiply every other row: padding stops at 128 columns, and the cells
// that a row really has are all kept.
TEST(TableLines, BoundsPaddingAt128Columns) {
  std::u16string wide = u"|";
  for (int i = 0; i < 1000; ++i) wide += u" x |";
  std::vector<std::u16string> lines{u"| a | b |", u"|---|---|", wide, u"| y |"};
  auto table = MarkdownTableParser::parseTableLines(views(lines));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->headers.size(), 128u);
  EXPECT_EQ(table->alignments.size(), 128u);
  EXPECT_EQ(table->rows[0].size(), 1000u);
  EXPECT_EQ(table->rows[1].size(), 128u);
  EXPECT_EQ(table->rows[1][0], u"y");

  // 129 header cells over a one-cell row: the header keeps its cells, the row pads to 128.
  std::vector<std::u16string> exact{u"|", u"|", u"| z |"};
  for (int i = 0; i < 129; ++i) {
    exact[0] += u"h|";
    exact[1] += u"---|";
  }
  auto wideHeader = MarkdownTableParser::parseTableLines(views(exact));
  ASSERT_TRUE(wideHeader);
  EXPECT_EQ(wideHeader->headers.size(), 129u);
  EXPECT_EQ(wideHeader->alignments.size(), 129u);
  EXPECT_EQ(wideHeader->rows[0].size(), 128u);
}

// Padding of short rows stops once the table has added its budget of padding cells, so that
// megabytes of one-cell rows under a wide header stay linear; earlier rows are padded in full.
TEST(TableLines, BoundsThePaddingOfATable) {
  std::vector<std::u16string> lines{u"|", u"|"};
  for (int i = 0; i < 100; ++i) {
    lines[0] += u"h|";
    lines[1] += u"---|";
  }
  const std::size_t rowCount = MarkdownTableParser::maximumPaddingCells / 99 + 2;
  lines.insert(lines.end(), rowCount, u"| x |");
  auto table = MarkdownTableParser::parseTableLines(views(lines));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), rowCount);
  std::size_t padding = 0;
  for (const auto& row : table->rows) padding += row.size() - 1;
  EXPECT_LE(padding, MarkdownTableParser::maximumPaddingCells);
  EXPECT_EQ(table->rows.front().size(), 100u);
  EXPECT_EQ(table->rows.back(), (Cells{u"x"}));
}

}  // namespace
