// The hand-written scanners must find exactly what the engine finds with the patterns they
// stand in for; generated inputs concentrate on the characters where the two could differ.
#include <gtest/gtest.h>

#include "GeneratedText.hpp"
#include "highlight/DelimitedScanner.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/KeywordScanner.hpp"
#include "highlight/KeywordTables.hpp"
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
                       [&](std::u16string_view text) { return KeywordScanner::matches(text, words); }, 7);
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
