#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace {

TEST(TextDecoding, StrictRefusesIllFormedAndDropsByteOrderMark) {
  EXPECT_EQ(Text::decodeUTF8Strict("a\xC3\xA9z"), u"aéz");
  EXPECT_EQ(Text::decodeUTF8Strict("\xEF\xBB\xBF# Title"), u"# Title");
  EXPECT_EQ(Text::decodeUTF8Strict("\xF0\x9F\x98\x80"), u"\U0001F600");
  for (const char* bad : {"\xC3", "a\xFF", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80"})
    EXPECT_FALSE(Text::decodeUTF8Strict(bad)) << bad;
  EXPECT_EQ(Text::decodeUTF8Strict(""), u"");
}

TEST(TextDecoding, RepairReplacesEachMaximalSubpart) {
  EXPECT_EQ(Text::decodeUTF8Repairing("a\xFF"
                                      "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Text::decodeUTF8Repairing("a\xE2\x82"), u"a\uFFFD");
  EXPECT_EQ(Text::decodeUTF8Repairing(std::string_view("x\0y", 3)), std::u16string(u"x\0y", 3));
}

TEST(TextDecoding, RoundTripsAndRepairsLoneSurrogates) {
  std::u16string text = u"ascii é 中 \U0001F600";
  EXPECT_EQ(Text::decodeUTF8Strict(Text::toUTF8(text)), text);
  EXPECT_EQ(Text::toUTF8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// The decoder takes ASCII in blocks and hands ICU only the stretches between ASCII bytes: well-
// and ill-formed sequences at every offset around a block's edges must decode, or be refused, as
// ICU decodes the whole text.
TEST(TextDecoding, MatchesICUAtEveryOffset) {
  const std::string insertions[] = {"\xC3\xA9",         "\xE4\xB8\xAD",        "\xF0\x9F\x98\x80", "\xFF",
                                    "\xE2\x82",         "\xED\xA0\x80",        "\xC0\xAF",         "\x80\x80",
                                    "\xF4\x90\x80\x80", "\xC3\xA9\xE2\x82\xC3"};
  for (const auto& insertion : insertions) {
    for (std::size_t at = 0; at <= 19; ++at) {
      std::string text(19, 'a');
      text.insert(at, insertion);
      std::u16string expected(text.size(), u'\0');
      int32_t length = 0;
      UErrorCode status = U_ZERO_ERROR;
      u_strFromUTF8WithSub(expected.data(), static_cast<int32_t>(expected.size()), &length, text.data(),
                           static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
      ASSERT_TRUE(U_SUCCESS(status));
      expected.resize(static_cast<std::size_t>(length));
      EXPECT_EQ(Text::decodeUTF8Repairing(text), expected) << at;
      status = U_ZERO_ERROR;
      u_strFromUTF8(expected.data(), static_cast<int32_t>(expected.size()), &length, text.data(),
                    static_cast<int32_t>(text.size()), &status);
      EXPECT_EQ(Text::decodeUTF8Strict(text).has_value(), U_SUCCESS(status)) << at;
    }
  }
}

// The encoder takes ASCII in blocks of eight and sixteen units through a 4 KiB buffer: every kind
// of unit at every offset around the blocks' edges, and around the buffer's end, must come out as
// ICU's own conversion (lone surrogates as U+FFFD) does.
TEST(TextEncoding, MatchesICUAtEveryOffset) {
  const std::u16string insertions[] = {
      u"é", u"中", u"\U0001F600", std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDC00)), u"\x7F"};
  auto expectAsICU = [](const std::u16string& text, std::size_t at) {
    std::string expected(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(expected.data(), static_cast<int32_t>(expected.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    expected.resize(static_cast<std::size_t>(length));
    EXPECT_EQ(Text::toUTF8(text), expected) << at;
  };
  for (const auto& insertion : insertions) {
    for (std::size_t at = 0; at <= 40; ++at) {
      std::u16string text(40, u'a');
      text.insert(at, insertion);
      expectAsICU(text, at);
    }
    for (std::size_t at = 4070; at <= 4110; ++at) {
      std::u16string text(4200, u'a');
      text.insert(at, insertion);
      expectAsICU(text, at);
    }
  }
}

TEST(TextTrimming, TheTwoSets) {
  struct Case {
    std::u16string input, trimmed, withNewlines;
  };
  const Case cases[] = {
      {u" \t a b \t", u"a b", u"a b"},
      {u"\u00A0\u3000x\u2009", u"x", u"x"},
      {u"\nx\n", u"\nx\n", u"x"},
      {u"\u2028x\u0085\r", u"\u2028x\u0085\r", u"x"},
      {u" \u0301x", u"\u0301x", u"\u0301x"},  // a combining mark is not white space
      {u"\u200Bx", u"\u200Bx", u"\u200Bx"},   // zero width space is not a space separator
      {u"   ", u"", u""},
      // Spaces before white space outside ASCII, at either end; ASCII after it at the other.
      {u" \u3000 x. ", u"x.", u"x."},
      {u"x. \u00A0 \t", u"x.", u"x."},
      {u"\t\u2009", u"", u""},
      {u" \U0001D400 ", u"\U0001D400", u"\U0001D400"},
      {u"a", u"a", u"a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text::trimmed(c.input), c.trimmed);
    EXPECT_EQ(Text::trimmedWithNewlines(c.input), c.withNewlines);
  }
}

TEST(TextProperties, ScalarTests) {
  EXPECT_TRUE(Text::hasWhiteSpaceProperty(U'\n'));
  EXPECT_TRUE(Text::hasWhiteSpaceProperty(U'\u2028'));
  EXPECT_FALSE(Text::hasWhiteSpaceProperty(U'\u200B'));
  EXPECT_TRUE(Text::isAlphabetic(U'é'));
  EXPECT_FALSE(Text::isAlphabetic(U'1'));
  EXPECT_TRUE(Text::hasNumericType(U'½'));
  EXPECT_TRUE(Text::isMark(U'\u0301'));
  EXPECT_TRUE(Text::isNumber(U'٣'));
}

TEST(TextCase, FullLowerCasing) {
  EXPECT_EQ(Text::lowercased(u"HeLLo"), u"hello");
  EXPECT_EQ(Text::lowercased(u"ÀÉÎ"), u"àéî");
  EXPECT_EQ(Text::lowercased(u"\u0130"), u"i\u0307");  // one letter becomes two scalars
}

TEST(TextEquality, CanonicalEquivalence) {
  EXPECT_TRUE(Text::canonicallyEqual(u"\u00E9", u"e\u0301"));
  EXPECT_FALSE(Text::canonicallyEqual(u"e", u"e\u0301"));
}

TEST(Graphemes, BoundariesWithAndWithoutFastPath) {
  struct Case {
    std::u16string text;
    std::vector<std::uint32_t> boundaries;
  };
  const Case cases[] = {
      {u"", {0}},
      {u"abc", {0, 1, 2, 3}},
      {u"a\r\nb", {0, 1, 3, 4}},
      {u"e\u0301x", {0, 2, 3}},
      {u"\U0001F600a", {0, 2, 3}},
      {u"\U0001F1E9\U0001F1EA\U0001F1EB", {0, 4, 6}},  // flag pairs
      {u"\U0001F469\u200D\U0001F4BB!", {0, 5, 6}},     // a joined emoji sequence
      {u"\u0915\u094D\u0937", {0, 3}},                 // a conjunct stays one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Graphemes::boundaries(c.text), c.boundaries);
    EXPECT_EQ(Graphemes::count(c.text), c.boundaries.size() - 1);
  }
}

TEST(Graphemes, PrefixAndSuffixMatchWholeCharacters) {
  EXPECT_TRUE(Graphemes::hasPrefix(u"> quote", u">"));
  EXPECT_FALSE(Graphemes::hasPrefix(u">\u0338 not a quote", u">"));
  EXPECT_FALSE(Graphemes::hasPrefix(u"#\u20E3 keycap", u"#"));
  EXPECT_TRUE(Graphemes::hasSuffix(u"abc)", u")"));
  EXPECT_FALSE(Graphemes::hasSuffix(u"a\u0301", u"\u0301"));
  EXPECT_FALSE(Graphemes::hasPrefix(u"\r\n", u"\r"));
  EXPECT_TRUE(Graphemes::hasPrefix(u"ab", u""));
}

}  // namespace
