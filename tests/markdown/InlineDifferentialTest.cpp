// The inline parser against its rules run literally, on many random strings of the characters
// that matter: the precomputed closing searches must change no output.
#include <gtest/gtest.h>

#include <random>

#include "markdown/ExportInlineParser.hpp"
#include "tests/markdown/RunDump.hpp"
#include "tests/markdown/InlineReferenceParser.hpp"

namespace {

std::u16string randomText(std::mt19937& random, std::size_t length, const std::vector<std::u16string>& pieces) {
  std::u16string text;
  for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
  return text;
}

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
    ASSERT_EQ(RunDump::dump(actual), RunDump::dump(expected)) << Text::toUTF8(text);
  }
}

// Mostly plain prose, long enough that searches walk past their budget and build their tables,
// with letters that stand alone, letters with marks, and text that holds no construct at all.
TEST(InlineDifferential, MatchesTheLiteralRulesOnLongProse) {
  static const std::vector<std::u16string> pieces{
      u"word ", u"text ", u"fa\u00E7ade ", u"e\u0301 ", u"\u2014", u"\r\n", u"\r", u"*", u"**", u"_", u"~~", u"==",
      u"`", u"``", u"\\", u"\\*", u"[", u"](u)", u"(", u")", u"<http://x>", u"$", u"$x$", u"\\(y\\)", u"![", u"\u2028"};
  static const std::vector<std::u16string> plain{u"word ", u"text ", u"fa\u00E7ade ", u"e\u0301 ", u"\u2014", u"\r\n",
                                                  u"a(b) ", u"]", u")", u">", u"#", u"\u00A0", u"\uE001"};
  std::mt19937 random(20261217);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text = round % 3 == 0 ? randomText(random, random() % 40, plain)
                                         : randomText(random, 20 + random() % 200, pieces);
    // Mostly plain: the constructs are spread thin among the words.
    if (round % 3 == 1) text = randomText(random, 30, plain) + text + randomText(random, 30, plain);
    auto expected = InlineReferenceParser::parse(text);
    auto actual = ExportInlineParser::parse(text);
    ASSERT_EQ(RunDump::dump(actual), RunDump::dump(expected)) << Text::toUTF8(text);
  }
}

}  // namespace
