#include <gtest/gtest.h>

#include "highlight/VelkDarkSyntaxHighlighter.hpp"
#include "platform/Text.hpp"

namespace {

using Highlighter = VelkDarkSyntaxHighlighter;
using Ranges = std::vector<TextRange>;

TEST(HighlightNormalize, LabelsAreLowerCasedTrimmedAndMappedThroughTheAliases) {
  struct Case {
    std::optional<std::u16string> label;
    std::u16string normalized;
  };
  const std::vector<Case> cases = {
      {std::nullopt, u""},       {u"", u""},           {u" Rust ", u"rust"},     {u"RS", u"rust"},
      {u"golang", u"go"},        {u"c++", u"cpp"},     {u"CC", u"cpp"},          {u"cxx", u"cpp"},
      {u"C#", u"csharp"},        {u"cs", u"csharp"},   {u"JSX", u"javascript"},  {u"node", u"javascript"},
      {u"js", u"javascript"},    {u"ts", u"typescript"}, {u"tsx", u"typescript"}, {u"py", u"python"},
      {u"sh", u"shell"},         {u"zsh", u"shell"},   {u"Bash", u"shell"},      {u"\n\tpy\u2028", u"python"},
      {u"\u00A0js\u3000", u"javascript"}, {u"Haskell", u"haskell"}, {u"c ++", u"c ++"}, {u"py3", u"py3"},
      {u"objective-c", u"objective-c"}};
  for (const auto& c : cases)
    EXPECT_EQ(Highlighter::normalize(c.label), c.normalized) << (c.label ? Text::toUTF8(*c.label) : "absent");
}

TEST(HighlightMerged, OverlappingAndTouchingRangesJoin) {
  struct Case {
    Ranges input;
    Ranges merged;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{{0, 2}, {2, 3}}, {{0, 5}}},                    // touching
      {{{5, 1}, {0, 2}}, {{0, 2}, {5, 1}}},            // sorted, apart
      {{{0, 10}, {2, 3}, {11, 1}}, {{0, 10}, {11, 1}}}, // contained, then a gap of one
      {{{4, 2}, {4, 6}, {1, 1}}, {{1, 1}, {4, 6}}},    // equal locations, the longer end wins
      {{{3, 0}, {3, 2}}, {{3, 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Highlighter::merged(c.input), c.merged);
}

TEST(HighlightCollides, OnlySharedCodeUnitsCollide) {
  const Ranges merged = {{2, 3}, {10, 5}};
  struct Case {
    TextRange range;
    bool collides;
  };
  const std::vector<Case> cases = {
      {{0, 2}, false}, {{0, 3}, true},  {{4, 1}, true},   {{5, 5}, false}, {{5, 6}, true},
      {{14, 3}, true}, {{15, 2}, false}, {{3, 0}, false}, {{0, 20}, true}, {{12, 1}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Highlighter::collides(c.range, merged), c.collides) << c.range.location << "+" << c.range.length;
  EXPECT_FALSE(Highlighter::collides({0, 5}, {}));
}

TEST(HighlightCaseNames, KindsNameTheirClasses) {
  using Kind = Highlighter::Kind;
  std::vector<std::string> names;
  for (auto kind : {Kind::comment, Kind::string, Kind::escape, Kind::keyword, Kind::function, Kind::type,
                    Kind::number, Kind::annotation})
    names.push_back(caseName(kind));
  EXPECT_EQ(names, (std::vector<std::string>{"comment", "string", "escape", "keyword", "function", "type", "number",
                                             "annotation"}));
}

}  // namespace
