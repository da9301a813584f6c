// Inline math: delimiters, guards, code shielding and the placeholders of extraction.
#include <gtest/gtest.h>

#include <random>

#include "markdown/ExportInlineParser.hpp"
#include "markdown/MarkdownMathParser.hpp"
#include "platform/Text.hpp"
#include "tests/markdown/MathReferenceParser.hpp"

namespace {

// Each expression as «source text» with its kind, e.g. "inline $x$ -> x".
std::vector<std::string> shown(std::u16string_view text) {
  std::vector<std::string> out;
  for (const auto& e : MarkdownMathParser::parse(text)) {
    out.push_back(std::string(e.kind == MarkdownMathKind::block ? "block " : "inline ") +
                  Text::toUTF8(text.substr(e.sourceRange.location, e.sourceRange.length)) + " -> " +
                  Text::toUTF8(e.latex));
  }
  return out;
}

struct Case {
  std::u16string input;
  std::vector<std::string> expected;
};

TEST(MathParser, Delimiters) {
  const std::vector<Case> cases{
      {u"$x$", {"inline $x$ -> x"}},
      {u"$$ x $$", {"block $$ x $$ -> x"}},
      {u"\\(a\\)", {"inline \\(a\\) -> a"}},
      {u"\\[a\\]", {"block \\[a\\] -> a"}},
      {u"$a$ $b$", {"inline $a$ -> a", "inline $b$ -> b"}},
      {u"$$a\nb$$", {"block $$a\nb$$ -> a\nb"}},
      {u"\\(a\u2028b\\)", {"inline \\(a\u2028b\\) -> a\u2028b"}},
      {u"$x$5 $y$", {"inline $x$5 $y$ -> x$5 $y"}},  // a later valid dollar closes it
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.input), c.expected) << Text::toUTF8(c.input);
}

TEST(MathParser, NotMath) {
  for (std::u16string input :
       {u"$", u"$ x$", u"$x $", u"$5 and $6", u"$x$5", u"\\$x$", u"`$x$`", u"$a\nb$", u"$a\rb$", u"$$ $$",
        u"$a `b` c$", u"$$x$", u"\\\\(a\\)x", u"```\n$x$\n```", u"~~~\n$x$", u"````\n```\n$x$", u"\\\\[a\\]"}) {
    EXPECT_EQ(shown(input), std::vector<std::string>{}) << Text::toUTF8(input);
  }
}

TEST(MathParser, RangesCountCodeUnits) {
  auto found = MarkdownMathParser::parse(u"😀 $x$");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].sourceRange, (TextRange{3, 3}));
  EXPECT_EQ(found[0].contentRange, (TextRange{4, 1}));
  EXPECT_EQ(found[0].openingDelimiterRange, (TextRange{3, 1}));
  EXPECT_EQ(found[0].closingDelimiterRange, (TextRange{5, 1}));
}

TEST(MathParser, SurrogateHalvesAreNeitherSpaceNorNumber) {
  EXPECT_EQ(shown(u"$\U0001D7D9$"), std::vector<std::string>{"inline $\U0001D7D9$ -> \U0001D7D9"});
  EXPECT_EQ(shown(u"$x$\U0001D7D9"), std::vector<std::string>{"inline $x$ -> x"});  // 𝟙 is a number
}

TEST(MathParser, ExcludedRangesShieldTheirText) {
  EXPECT_TRUE(MarkdownMathParser::parse(u"a $x$ b", {{2, 1}}).empty());
  EXPECT_EQ(MarkdownMathParser::parse(u"a $x$ b", {{TextRange::notFound, 3}, {0, 0}}).size(), 1u);
}

TEST(MathParser, CodeRanges) {
  using R = std::vector<TextRange>;
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"a `b` c"), (R{{2, 3}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"``a`b``"), (R{{0, 7}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"\\`a`b`"), (R{{3, 3}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"`a```b"), (R{{0, 3}}));  // a longer run closes too
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"x\n  ```\ny\n```\nz"), (R{{2, 12}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"```\ny"), (R{{0, 5}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"```\n`a`"), (R{{0, 7}}));
  EXPECT_EQ(MarkdownMathParser::codeRanges(u"```\u0301\n`a`"), (R{{5, 3}}));  // a mark takes the third one
}

TEST(MathParser, NormalizedRangesMergeTouchingOnes) {
  using R = std::vector<TextRange>;
  EXPECT_EQ(MarkdownMathParser::normalizedRanges(R{{5, 2}, {0, 3}, {3, 1}, {9, 0}, {TextRange::notFound, 4}}),
            (R{{0, 4}, {5, 2}}));
}

TEST(MathExtraction, PlaceholdersAndTable) {
  auto [text, table] = ExportInlineParser::extractingMath(u"a $x$ b $$ y $$");
  EXPECT_EQ(text, u"a \uE0000\uE001 b \uE0001\uE001");
  EXPECT_EQ(table, (std::vector<std::u16string>{u"x", u"y"}));
  auto [plain, none] = ExportInlineParser::extractingMath(u"no math");
  EXPECT_EQ(plain, u"no math");
  EXPECT_TRUE(none.empty());
}

TEST(MathDifferential, MatchesTheLiteralSearchOnRandomText) {
  static const std::vector<std::u16string> pieces{u"$", u"$", u"$$", u"\\", u"(", u")", u"[", u"]", u"`",
                                                  u"a", u" ", u"\n", u"5", u"~~~", u"```", u"\U0001D7D9"};
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (std::size_t k = 0, n = 1 + random() % 20; k < n; ++k) text += pieces[random() % pieces.size()];
    ASSERT_EQ(MarkdownMathParser::parse(text), MathReferenceParser::parse(text)) << Text::toUTF8(text);
    ASSERT_EQ(MarkdownMathParser::inlineCodeRanges(text, 0, text.size()),
              MathReferenceParser::inlineCodeRanges(text, 0, text.size()))
        << Text::toUTF8(text);
  }
}

}  // namespace
