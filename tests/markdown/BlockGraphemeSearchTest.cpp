// The quick boundary test beside ASCII, used by the block scanners, must agree with the break
// iterator everywhere it answers.
#include <gtest/gtest.h>

#include <random>

#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"

namespace {

TEST(BlockGraphemeSearch, AgreesWithTheBreakIterator) {
  // ASCII markup, controls, combining and spacing marks, a prepended letter, Hangul jamo, emoji
  // with a joiner, regional indicators and a supplementary letter.
  const std::u16string pieces[] = {u"|",      u"\\",     u"]",      u"(",      u" ",      u"\t", u"\r",
                                   u"\n",     u"a",      u"\u0301", u"\u0903", u"\u0600", u"\u1100",
                                   u"\u1161", u"\u200D", u"\U0001F600", u"\U0001F1E6", u"\u4E2D", u"\U00010400"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int k = 0; k < 8; ++k) text += pieces[pick(random)];
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= 0x80) continue;
      const bool exact = Graphemes::isBoundary(text, i) && Graphemes::isBoundary(text, i + 1);
      ASSERT_EQ(Graphemes::isWholeCharacters(text, i, 1), exact) << "round " << round << " at " << i;
    }
  }
}

TEST(BlockGraphemeSearch, FindsOnlyWholeCharacters) {
  EXPECT_EQ(Graphemes::find(u"a]\u0301(](", u"]("), 4u);
  EXPECT_EQ(Graphemes::find(u"\u0600](x", u"]("), std::u16string_view::npos);
  EXPECT_TRUE(Graphemes::contains(u"\u4E2D[\u4E2D", u"["));
  EXPECT_FALSE(Graphemes::contains(u"[\u0301", u"["));
}

}  // namespace
