// The inline parser against its rules run literally, on many random strings of the characters
// that matter: the precomputed closing searches must change no output.
#include <gtest/gtest.h>

#include <random>

#include "markdown/ExportInlineParser.hpp"
#include "tests/markdown/InlineCaseFile.hpp"
#include "tests/markdown/InlineReferenceParser.hpp"

namespace {

std::u16string randomText(std::mt19937& random, std::size_t length) {
  static const std::vector<std::u16string> pieces{
      u"*", u"*", u"_", u"_", u"~", u"=", u"`", u"`", u"\\", u"[", u"]", u"(", u")", u"!", u"<", u">",
      u"a", u"b", u" ", u" ", u"$", u"http://", u"\u2028", u"\u0301", u"2", u"\uE000", u"\uE001", u"0"};
  std::u16string text;
  for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
  return text;
}

TEST(InlineDifferential, MatchesTheLiteralRulesOnRandomText) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 30000; ++round) {
    std::u16string text = randomText(random, 1 + random() % (round % 10 == 0 ? 80 : 24));
    auto expected = InlineReferenceParser::parse(text);
    auto actual = ExportInlineParser::parse(text);
    ASSERT_EQ(InlineCaseFile::dump(actual), InlineCaseFile::dump(expected)) << Text::toUTF8(text);
  }
}

}  // namespace
