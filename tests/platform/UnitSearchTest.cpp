#include <gtest/gtest.h>

#include <string>

#include "platform/UnitSearch.hpp"

namespace {

// Units that share a byte with "<" or "&" must not be taken for them.
constexpr char16_t nearMisses[] = {u'a', u'\u013C', u'\u3C00', u'\u2600', u'\uFF3C', char16_t{0xD83D}};

std::size_t naiveFind(std::u16string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] == u'<' || text[i] == u'&') return i;
  return text.size();
}

TEST(UnitSearch, FindsTheFirstUnitOfTheSetAtEveryOffsetAndStart) {
  for (std::size_t size = 0; size <= 27; ++size) {
    for (char16_t filler : nearMisses) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::u16string text(size, filler);
        if (at < size) text[at] = at % 2 ? u'&' : u'<';
        if (at + 3 < size) text[at + 3] = u'<';
        for (std::size_t from = 0; from <= size; ++from)
          EXPECT_EQ((UnitSearch::find<u'<', u'&'>(text, from)), naiveFind(text, from))
              << size << ' ' << int(filler) << ' ' << at << ' ' << from;
      }
    }
  }
}

TEST(UnitSearch, CountsEveryUnitAtEveryOffset) {
  for (std::size_t size = 0; size <= 27; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      std::u16string text(size, u'\u010A');
      text[at] = u'\n';
      if (at + 8 < size) text[at + 8] = u'\n';
      EXPECT_EQ(UnitSearch::count<u'\n'>(text), at + 8 < size ? 2u : 1u) << size << ' ' << at;
    }
  }
  EXPECT_EQ(UnitSearch::count<u'\n'>(std::u16string(600000, u'\n')), 600000u);  // past one lane's range
}

TEST(UnitSearch, ASCIIBlocks) {
  std::u16string block(UnitSearch::blockSize, u'\x7F');
  EXPECT_TRUE(UnitSearch::isASCIIBlock(block.data()));
  for (char16_t unit : {u'\x80', u'\u0100', u'\u8000', u'\uFFFF'}) {
    for (std::size_t at = 0; at < block.size(); ++at) {
      std::u16string changed = block;
      changed[at] = unit;
      EXPECT_FALSE(UnitSearch::isASCIIBlock(changed.data())) << at;
    }
  }
}

}  // namespace
