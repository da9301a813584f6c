// The hand-written scanners must find exactly what the engine finds with the patterns they
// stand in for; generated inputs concentrate on the characters where the two could differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "GeneratedText.hpp"
#include "highlight/EngineClasses.hpp"
#include "highlight/HighlightPasses.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "platform/Regex.hpp"
#include "platform/Text.hpp"

namespace {

// The pass of the highlighter's table that runs `pattern`.
const HighlightPass& passOf(std::u16string_view pattern) {
  const auto passes = HighlightPasses::all();
  auto found = std::find_if(passes.begin(), passes.end(), [&](const auto& pass) { return pass.pattern == pattern; });
  if (found == passes.end()) throw std::logic_error("no pass runs " + Text::toUTF8(pattern));
  return *found;
}

std::vector<TextRange> engineMatches(const HighlightPass& pass, std::u16string_view language,
                                     std::u16string_view text) {
  std::vector<TextRange> ranges;
  for (const auto& match : Regex(pass.patternFor(language), pass.options).allMatches(text))
    if (match.groups[pass.group].found()) ranges.push_back(match.groups[pass.group]);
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

// The scanner of the pass that runs `pattern` against the engine running the pattern with the
// pass's options and group.
void expectSameAsEngine(std::u16string_view pattern, const std::vector<std::u16string>& pieces, unsigned seed,
                        std::u16string_view language = u"", int rounds = 4000) {
  const HighlightPass& pass = passOf(pattern);
  ASSERT_NE(pass.scanner, nullptr);
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    std::u16string text = generated(random, pieces, 24);
    auto expected = engineMatches(pass, language, text);
    auto actual = pass.matches(text, language);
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
  auto pieces = with({u"if",     u"in",     u"int",    u"interface",  u"didSet",     u"macro_rules", u"impl",
                      u"x",      u"_",      u"1",      u"(",          u".",          u"é",           u"\u0301",
                      u"\u200D", u"\u200C", u"\u00AD", u"\U0001D400", u"\U000E0001", u"\u0663",      u"\u203F",
                      u"\u0903", u"\u20DD", u"\u4E2D", u"\u00B2",     u"\u1DC0"});
  for (std::u16string language : {u"", u"cpp", u"swift", u"rust"}) {
    expectSameAsEngine(HighlightPass::languageKeywords, pieces, 7, language);
  }
}

TEST(HighlightScannerEquivalence, StringScannersMatchTheStringPatterns) {
  auto pieces = with({u"\"", u"'", u"`", u"\\", u"\"\"\"", u"'''", u"r", u"b", u"F", u"u", u"x", u"a b"});
  expectSameAsEngine(HighlightPatterns::quotedString, pieces, 11);
  expectSameAsEngine(HighlightPatterns::pythonString, pieces, 13);
}

TEST(HighlightScannerEquivalence, DelimitedScannerMatchesTheCommentPatterns) {
  auto pieces = with({u"/", u"*", u"/*", u"*/", u"<!--", u"-->", u"-", u"<", u"!", u">", u"a"});
  expectSameAsEngine(HighlightPatterns::blockComment, pieces, 17);
  expectSameAsEngine(HighlightPatterns::markupComment, pieces, 19);
}

}  // namespace

namespace {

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
  auto pieces = with({u"f",      u"if",     u"_x",     u"A1",         u"Type",   u"B_",     u"9",      u"(",
                      u")",      u" ",      u"\u00A0", u"\u0085",     u"\u000B", u"\u200B", u"\u3000", u"é",
                      u"\u0301", u"\u200D", u"\u00AD", u"\U0001D400", u"\u0663", u"."});
  expectSameAsEngine(HighlightPatterns::function, pieces, 29);
  expectSameAsEngine(HighlightPatterns::type, pieces, 41);
}

TEST(HighlightScannerEquivalence, NumberScannerMatchesTheNumberPattern) {
  // Digits of other scripts (one outside the basic plane), marks and format characters after
  // digits, and the letters that could continue a prefix or a hex run.
  auto pieces = with({u"0",      u"1",      u"9",      u"0x", u"0b", u"0X",  u"x",         u"b",          u"f",
                      u"G",      u"a",      u"_",      u".",  u"..", u"1.5", u"\u0663",    u"\U0001D7CE", u"\u0301",
                      u"\u200D", u"\u00AD", u"\u00B2", u"é",  u" ",  u"-",   u"\U0001D400"});
  expectSameAsEngine(HighlightPatterns::number, pieces, 47);
}

TEST(HighlightScannerEquivalence, CSSNumberScannerMatchesTheCSSNumberPattern) {
  // Units and their prefixes, what may or may not stand before a number, digits of other scripts.
  auto pieces = with({u"0",  u"12", u"1.5", u".",  u"-",    u"_",    u"a",  u"%", u"px", u"p", u"rem",
                      u"em", u"e",  u"vh",  u"vw", u"vmin", u"vmax", u"vm", u"s", u"ms", u"m", u"deg",
                      u"de", u" ",  u"٣",   u"𝟎",  u"́",     u"‍",  u"𝐀",  u"é", u"#"});
  expectSameAsEngine(HighlightPatterns::cssNumber, pieces, 67);
}

TEST(HighlightScannerEquivalence, AnnotationScannerMatchesTheAnnotationPattern) {
  auto pieces = with(
      {u"@", u"@@", u"a", u"A", u"_", u"1", u" ", u"é", u"\u0301", u"\u200D", u"\u0663", u"\U0001D400", u"-", u"."});
  expectSameAsEngine(HighlightPatterns::annotation, pieces, 53);
}

TEST(HighlightScannerEquivalence, LineCommentScannersMatchTheLineCommentPatterns) {
  auto pieces = with({u"/", u"//", u"///", u"#", u"##", u"a", u" ", u"\n", u"\r", u"\r\n", u"\u2028", u"\u2029",
                      u"\u0085", u"\u000B", u"\u000C", u"\u001C", u"\u00A0"});
  expectSameAsEngine(HighlightPatterns::lineComment, pieces, 59);
  expectSameAsEngine(HighlightPatterns::hashComment, pieces, 61);
}

TEST(HighlightScannerEquivalence, IncludeScannerMatchesTheIncludePattern) {
  auto pieces = with({u"#include ", u"#include", u"#", u"include ", u"<", u">", u"\"", u"a", u"a.h", u" "});
  expectSameAsEngine(HighlightPatterns::include, pieces, 43);
}

const std::vector<std::u16string>& lineStartPieces() {
  static const auto pieces = with({u"\n",     u"\r",     u"\r\n", u"\u2028", u"\u2029", u"\u0085", u"\u000B",
                                   u"\u000C", u"\u00A0", u" ",    u"  ",     u"#",      u"#if",    u"#x1",
                                   u"a",      u"b c",    u"-x",   u"_",      u":",      u"{",      u"}",
                                   u"@",      u"@m",     u"9",    u"\u3000"});
  return pieces;
}

TEST(HighlightScannerEquivalence, DirectiveScannerMatchesTheDirectivePattern) {
  expectSameAsEngine(HighlightPatterns::directive, lineStartPieces(), 31);
}

TEST(HighlightScannerEquivalence, CSSScannersMatchTheGroupsOfTheCSSPatterns) {
  expectSameAsEngine(HighlightPatterns::cssSelector, lineStartPieces(), 37, u"css", 8000);
  expectSameAsEngine(HighlightPatterns::cssProperty, lineStartPieces(), 39, u"css", 8000);
}

}  // namespace
