// Hostile shapes must finish without exhausting the stack; nesting beyond the bound stays text.
#include <gtest/gtest.h>

#include "BlockDump.hpp"
#include "markdown/BlockParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"

namespace {

// Splits on '\n' alone, so a trailing newline yields a final empty line and '\r' stays inside its
// line. The views point into text, which must outlive them.
std::vector<std::u16string_view> linesOf(const std::u16string& text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
    lines.push_back(std::u16string_view(text).substr(start, end - start));
  }
  lines.push_back(std::u16string_view(text).substr(start));
  return lines;
}

// The lines only borrow the argument, which lives until parseBlocks returns.
std::vector<ExportBlock> parse(const std::u16string& text) { return ExportMarkdownParser::parseBlocks(linesOf(text)); }

// Follows the first block down through quotes and first list items.
int nestingOf(const std::vector<ExportBlock>& blocks) {
  // Each quote, or each non-empty list followed to its first item, adds one level. For example, ">
  // - x" gives 2, and an empty level or any other block stops the walk.
  int depth = 0;
  const std::vector<ExportBlock>* level = &blocks;
  while (!level->empty()) {
    const auto& first = level->front().value;
    if (auto* quote = std::get_if<ExportBlock::Quote>(&first)) {
      level = &quote->blocks;
    } else if (auto* list = std::get_if<ExportBlock::List>(&first); list && !list->items.empty()) {
      level = &list->items.front().children;
    } else {
      break;
    }
    ++depth;
  }
  return depth;
}

std::u16string repeated(std::u16string_view piece, std::size_t count) {
  std::u16string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

TEST(BlockHostile, QuoteMarkersBeyondTheBoundStayText) {
  // With 50000 markers on one line, the depth must stop at exactly maximumNestingDepth.
  auto blocks = parse(repeated(u"> ", 50000) + u"x");
  EXPECT_EQ(nestingOf(blocks), ExportMarkdownParser::maximumNestingDepth);

  // Five markers stay below the bound and give five quotes, each indenting its contents two more
  // spaces.
  auto shallow = parse(repeated(u"> ", 5) + u"x");
  EXPECT_EQ(BlockDump::dump(shallow),
            "quote\n  quote\n    quote\n      quote\n        quote\n          paragraph \"x\"\n");
}

TEST(BlockHostile, DeepListsStopAtTheBound) {
  // "- - - ... x" on one line: each item holds the next.
  EXPECT_EQ(nestingOf(parse(repeated(u"- ", 10000) + u"x")), ExportMarkdownParser::maximumNestingDepth);

  std::u16string indented;
  // Line n is indented by n tabs, making a staircase of 2000 ordered items, each deeper than the
  // one before.
  for (int level = 0; level < 2000; ++level) indented += std::u16string(static_cast<std::size_t>(level), u'\t') + u"1. a\n";
  EXPECT_EQ(nestingOf(parse(indented)), ExportMarkdownParser::maximumNestingDepth);

  // Alternating quote and ordered-list markers count toward the one shared bound.
  auto mixed = parse(repeated(u"> 1. ", 30000) + u"x");
  EXPECT_EQ(nestingOf(mixed), ExportMarkdownParser::maximumNestingDepth);
}

TEST(BlockHostile, LongUnclosedConstructsFinish) {
  // With big at 4 << 20, big / 4 repeats of "a\n" make over a million lines. An unclosed fence or
  // $$ must still give a single block reaching the end.
  const std::size_t big = 4u << 20;
  EXPECT_EQ(parse(u"```\n" + repeated(u"a\n", big / 4)).size(), 1u);
  EXPECT_EQ(parse(u"$$\n" + repeated(u"a\n", big / 4)).size(), 1u);
  EXPECT_EQ(parse(std::u16string(big, u'|')).size(), 1u);
  EXPECT_EQ(parse(std::u16string(big, u'#')).size(), 1u);
  EXPECT_EQ(parse(u"- " + std::u16string(big, u'-') + u"x").size(), 1u);
  // Lazy lines under deep quotes are re-read once per level, not once per marker.
  EXPECT_FALSE(parse(repeated(u"> ", 100000) + u"a|b\n" + repeated(u"---|", 100000)).empty());
  std::u16string comments = repeated(u"<!--", big / 4);
  // Openers with no closing marker are left in place, so the text comes back unchanged.
  EXPECT_EQ(ExportMarkdownParser::strippingHTMLComments(comments), comments);
}

}  // namespace
