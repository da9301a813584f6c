// The hand-written scanners must find exactly what the engine finds with the patterns they
// stand in for; generated inputs concentrate on the characters where the two could differ.
#include <gtest/gtest.h>

#include "GeneratedText.hpp"
#include "highlight/DelimitedScanner.hpp"
#include "highlight/EngineClasses.hpp"
#include "highlight/IdentifierScanner.hpp"
#include "highlight/IncludeScanner.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/KeywordTables.hpp"
#include "highlight/LineStartScanner.hpp"
#include "highlight/NumberScanner.hpp"
#include "highlight/StringScanner.hpp"
#include "platform/Regex.hpp"
#include "platform/Text.hpp"

namespace {

std::vector<TextRange> engineMatches(std::u16string_view pattern, std::uint32_t options, std::u16string_view text) {
  std::vector<TextRange> ranges;
  for (const auto& match : Regex(pattern, options).allMatches(text)) ranges.push_back(match.range());
  return ranges;
}

std::string visible(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

template <typename Scanner>
void expectSameAsEngine(std::u16string_view pattern, std::uint32_t options, const std::vector<std::u16string>& pieces,
                        Scanner scanner, unsigned seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < 4000; ++round) {
    std::u16string text = generated(random, pieces, 24);
    auto expected = engineMatches(pattern, options, text);
    auto actual = scanner(text);
    if (actual != expected) {
      ADD_FAILURE() << "scanner and engine differ on \"" << visible(text) << "\": scanner " << actual.size()
                    << " matches, engine " << expected.size();
      return;
    }
  }
}

std::vector<std::u16string> with(std::vector<std::u16string> pieces) {
  for (auto& piece : awkwardPieces()) pieces.push_back(piece);
  return pieces;
}

TEST(HighlightScannerEquivalence, KeywordScannerMatchesTheKeywordPattern) {
  // Letters of every Unicode kind around the words: marks and format characters before and
  // after, supplementary letters, digits and connector punctuation outside ASCII.
  auto pieces = with({u"if", u"in", u"int", u"interface", u"didSet", u"macro_rules", u"impl", u"x", u"_", u"1",
                      u"(", u".", u"é", u"\u0301", u"\u200D", u"\u200C", u"\u00AD", u"\U0001D400", u"\U000E0001",
                      u"\u0663", u"\u203F", u"\u0903", u"\u20DD", u"\u4E2D", u"\u00B2", u"\u1DC0"});
  for (std::u16string language : {u"", u"cpp", u"swift", u"rust"}) {
    const auto& words = KeywordTables::keywords(language);
    expectSameAsEngine(KeywordTables::pattern(language), 0, pieces,
                       [&](std::u16string_view text) { return IdentifierScanner::keywords(text, words); }, 7);
  }
}

TEST(HighlightScannerEquivalence, StringScannersMatchTheStringPatterns) {
  auto pieces = with({u"\"", u"'", u"`", u"\\", u"\"\"\"", u"'''", u"r", u"b", u"F", u"u", u"x", u"a b"});
  expectSameAsEngine(
      HighlightPatterns::quotedString, Regex::dotMatchesLineSeparators,
      pieces, [](std::u16string_view text) { return StringScanner::quotedStrings(text); }, 11);
  expectSameAsEngine(
      HighlightPatterns::pythonString, Regex::dotMatchesLineSeparators, pieces,
      [](std::u16string_view text) { return StringScanner::pythonStrings(text); }, 13);
}

TEST(HighlightScannerEquivalence, DelimitedScannerMatchesTheCommentPatterns) {
  auto pieces = with({u"/", u"*", u"/*", u"*/", u"<!--", u"-->", u"-", u"<", u"!", u">", u"a"});
  expectSameAsEngine(HighlightPatterns::blockComment, Regex::dotMatchesLineSeparators, pieces,
                     [](std::u16string_view text) { return DelimitedScanner::matches(text, u"/*", u"*/"); }, 17);
  expectSameAsEngine(HighlightPatterns::markupComment, Regex::dotMatchesLineSeparators, pieces,
                     [](std::u16string_view text) { return DelimitedScanner::matches(text, u"<!--", u"-->"); }, 19);
}

}  // namespace

namespace {

std::vector<TextRange> engineGroups(std::u16string_view pattern, std::u16string_view text) {
  std::vector<TextRange> ranges;
  for (const auto& match : Regex(pattern).allMatches(text))
    if (match.groups[1].found()) ranges.push_back(match.groups[1]);
  return ranges;
}

// Every code point (and every lone surrogate) against the engine's \w and \s.
TEST(HighlightScannerEquivalence, CharacterClassesAgreeWithTheEngineForEveryCodePoint) {
  std::u16string all;
  std::vector<std::pair<std::size_t, char32_t>> codePoints;  // where each one starts
  auto add = [&](char32_t c) {
    codePoints.emplace_back(all.size(), c);
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  };
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    if (c < 0xD800 || c > 0xDFFF) add(c);
  for (char32_t c = 0xD800; c <= 0xDFFF; ++c) {
    add(u'x');  // keeps the halves apart, so that each stays alone
    add(c);
  }
  struct Class {
    std::u16string_view pattern;
    bool (*predicate)(char32_t);
  };
  for (const auto& [pattern, predicate] :
       {Class{u"\\w", EngineClasses::isWordCharacter}, Class{u"\\s", EngineClasses::isSpace}}) {
    std::vector<bool> matched(all.size(), false);
    for (const auto& match : Regex(pattern).allMatches(all)) matched[match.range().location] = true;
    std::size_t mismatches = 0;
    for (const auto& [position, c] : codePoints)
      if (predicate(c) != matched[position] && ++mismatches < 5)
        ADD_FAILURE() << Text::toUTF8(pattern) << " differs at U+" << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(mismatches, 0u);
  }
}

TEST(HighlightScannerEquivalence, IdentifierScannersMatchTheFunctionAndTypePatterns) {
  auto pieces = with({u"f", u"if", u"_x", u"A1", u"Type", u"B_", u"9", u"(", u")", u" ", u"\u00A0", u"\u0085",
                      u"\u000B", u"\u200B", u"\u3000", u"é", u"\u0301", u"\u200D", u"\u00AD", u"\U0001D400",
                      u"\u0663", u"."});
  expectSameAsEngine(HighlightPatterns::function, 0, pieces,
                     [](std::u16string_view text) { return IdentifierScanner::functionNames(text); }, 29);
  expectSameAsEngine(HighlightPatterns::type, 0, pieces,
                     [](std::u16string_view text) { return IdentifierScanner::typeNames(text); }, 41);
}

TEST(HighlightScannerEquivalence, NumberScannerMatchesTheNumberPattern) {
  // Digits of other scripts (one outside the basic plane), marks and format characters after
  // digits, and the letters that could continue a prefix or a hex run.
  auto pieces = with({u"0", u"1", u"9", u"0x", u"0b", u"0X", u"x", u"b", u"f", u"G", u"a", u"_", u".", u"..",
                      u"1.5", u"\u0663", u"\U0001D7CE", u"\u0301", u"\u200D", u"\u00AD", u"\u00B2", u"é", u" ",
                      u"-", u"\U0001D400"});
  expectSameAsEngine(HighlightPatterns::number, 0, pieces,
                     [](std::u16string_view text) { return NumberScanner::numbers(text); }, 47);
}

TEST(HighlightScannerEquivalence, CSSNumberScannerMatchesTheCSSNumberPattern) {
  // Units and their prefixes, what may or may not stand before a number, digits of other scripts.
  auto pieces = with({u"0", u"12", u"1.5", u".", u"-", u"_", u"a", u"%", u"px", u"p", u"rem", u"em", u"e", u"vh",
                      u"vw", u"vmin", u"vmax", u"vm", u"s", u"ms", u"m", u"deg", u"de", u" ", u"٣",
                      u"𝟎", u"́", u"‍", u"𝐀", u"é", u"#"});
  expectSameAsEngine(HighlightPatterns::cssNumber, 0, pieces,
                     [](std::u16string_view text) { return NumberScanner::cssNumbers(text); }, 67);
}

TEST(HighlightScannerEquivalence, AnnotationScannerMatchesTheAnnotationPattern) {
  auto pieces = with({u"@", u"@@", u"a", u"A", u"_", u"1", u" ", u"é", u"\u0301", u"\u200D", u"\u0663",
                      u"\U0001D400", u"-", u"."});
  expectSameAsEngine(HighlightPatterns::annotation, 0, pieces,
                     [](std::u16string_view text) { return IdentifierScanner::annotations(text); }, 53);
}

TEST(HighlightScannerEquivalence, LineCommentScannersMatchTheLineCommentPatterns) {
  auto pieces = with({u"/", u"//", u"///", u"#", u"##", u"a", u" ", u"\n", u"\r", u"\r\n", u"\u2028", u"\u2029",
                      u"\u0085", u"\u000B", u"\u000C", u"\u001C", u"\u00A0"});
  expectSameAsEngine(HighlightPatterns::lineComment, Regex::anchorsMatchLines, pieces,
                     [](std::u16string_view text) { return DelimitedScanner::toLineEnd(text, u"//"); }, 59);
  expectSameAsEngine(HighlightPatterns::hashComment, Regex::anchorsMatchLines, pieces,
                     [](std::u16string_view text) { return DelimitedScanner::toLineEnd(text, u"#"); }, 61);
}

TEST(HighlightScannerEquivalence, IncludeScannerMatchesTheIncludePattern) {
  auto pieces = with({u"#include ", u"#include", u"#", u"include ", u"<", u">", u"\"", u"a", u"a.h", u" "});
  expectSameAsEngine(HighlightPatterns::include, 0, pieces,
                     [](std::u16string_view text) { return IncludeScanner::matches(text); }, 43);
}

const std::vector<std::u16string>& lineStartPieces() {
  static const auto pieces = with({u"\n", u"\r", u"\r\n", u"\u2028", u"\u2029", u"\u0085", u"\u000B", u"\u000C",
                                   u"\u00A0", u" ", u"  ", u"#", u"#if", u"#x1", u"a", u"b c", u"-x", u"_", u":",
                                   u"{", u"}", u"@", u"@m", u"9", u"\u3000"});
  return pieces;
}

TEST(HighlightScannerEquivalence, DirectiveScannerMatchesTheDirectivePattern) {
  expectSameAsEngine(HighlightPatterns::directive, 0, lineStartPieces(),
                     [](std::u16string_view text) { return LineStartScanner::directives(text); }, 31);
}

TEST(HighlightScannerEquivalence, CSSScannersMatchTheGroupsOfTheCSSPatterns) {
  std::mt19937 random(37);
  for (int round = 0; round < 8000; ++round) {
    std::u16string text = generated(random, lineStartPieces(), 24);
    auto selectors = engineGroups(HighlightPatterns::cssSelector, text);
    auto properties = engineGroups(HighlightPatterns::cssProperty, text);
    if (LineStartScanner::cssSelectors(text) != selectors) {
      ADD_FAILURE() << "selectors differ on \"" << visible(text) << "\"";
      return;
    }
    if (LineStartScanner::cssProperties(text) != properties) {
      ADD_FAILURE() << "properties differ on \"" << visible(text) << "\"";
      return;
    }
  }
}

}  // namespace
