// Random documents built from block syntax fragments: every stage must finish without fault
// (run under the sanitizers in CI), and stripping comments never adds text.
#include <gtest/gtest.h>

#include <random>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/MarkdownFrontMatterParser.hpp"

namespace {

// Builds 2000 random documents from the fragments and runs front matter parsing, comment stripping
// and block parsing on each. Only the two size checks can fail by value; everything else must
// simply finish.
TEST(BlockRandom, FragmentSoupParses) {
  const std::u16string fragments[] = {
      u"> ",  u">",   u"- ",   u"* ",    u"1. ",  u"10) ", u"\t",   u"  ",     u"    ", u"```",  u"~~~",
      u"$$",  u"\\[", u"\\]",  u"# ",    u"###",  u"---",  u"***",  u"===",    u"|",    u"\\|",  u":---",
      u"[ ]", u"[x]", u"![a](b.png)",    u"<!--", u"-->",  u"a",    u"word ",  u"\\",   u"\u0301", u"\u2022 ",
      u"\u3000", u"\u4E2D", u"mermaid",  u"  ",   u"{",    u"(",    u")",      u"]("};
  // The fixed seed rebuilds the same documents on every run, so a failing input can be reproduced.
  std::mt19937 random(11);
  // A line holds 0 to 6 fragments, so empty lines occur, and a document has 1 to 30 lines.
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1), width(0, 6), height(1, 30);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text;
    for (std::size_t line = height(random); line > 0; --line) {
      for (std::size_t k = width(random); k > 0; --k) text += fragments[pick(random)];
      // Every line ends in a line feed, including the last, so the raw text always ends in one.
      text += u'\n';
    }
    auto frontMatter = MarkdownFrontMatterParser::parse(text);
    if (frontMatter) {
      ASSERT_LE(frontMatter->range.end(), text.size());
    }
    std::u16string stripped = ExportMarkdownParser::strippingHTMLComments(text);
    // Removing comments may shorten the text but must never lengthen it.
    ASSERT_LE(stripped.size(), text.size());
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = stripped.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
      lines.push_back(std::u16string_view(stripped).substr(start, end - start));
    }
    // The final view holds whatever follows the last line feed. It is empty when the stripped text
    // ends in one.
    lines.push_back(std::u16string_view(stripped).substr(start));
    // The blocks are discarded; the call only has to return.
    ExportMarkdownParser::parseBlocks(lines);
  }
}

}  // namespace
