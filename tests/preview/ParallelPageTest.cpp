// A document parsed in chunks on helper threads, its paragraphs and code written ahead there,
// has the page it has when parsed in turn: the chunks as short as one top-level block each.
#include <gtest/gtest.h>

#include <string>

#include "preview/PreviewProvider.hpp"
#include "tests/support/CaseFile.hpp"

namespace {

using Parallelism = PreviewProvider::Parallelism;

std::u16string pageOf(const std::u16string& text, const Parallelism& parallelism) {
  return PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"parallel",
                               URL::fileURL(QUORVEL_TEST_DATA "/pages/", true), parallelism);
}

void expectThePageInTurn(const std::u16string& text, const std::string& where) {
  std::u16string inTurn = pageOf(text, Parallelism{});
  for (Parallelism parallelism : {Parallelism{0, 1, 1}, Parallelism{0, 1, 3}, Parallelism{0, 200, 2}})
    EXPECT_EQ(pageOf(text, parallelism), inTurn)
        << where << ", chunks of " << parallelism.chunkLength << " on " << parallelism.threads << " threads";
}

TEST(ParallelPage, EveryCaseDocumentAloneAndAllTogether) {
  std::u16string all;
  for (const char* folder : {"markdown/blocks", "markdown/inline", "pages"}) {
    for (const auto& c : CaseFile::readFolder(folder)) {
      expectThePageInTurn(c.input, c.where);
      all += c.input + u"\n\n";
    }
  }
  expectThePageInTurn(all, "all cases in one document");
}

// Chunks that end where a block looks at the next line, or where a block runs on to the end.
TEST(ParallelPage, ChunksEndWhereBlocksLookAhead) {
  const char16_t* documents[] = {
      u"para\n===\n\npara\n---\nnext\n",
      u"- a\n\n\n- b\n\n\n  more\n\n\nafter\n",
      u"> quote\nlazy\n> more\n\n> again\n",
      u"text\n| a | b |\n|---|---|\n| 1 |\n\n| c |\n|---|\n",
      u"para\n```js\nlet x;\n```\n~~~\nunclosed\n\n# not a heading\n",
      u"$$\nx^2\n$$\n\n$$\nunclosed math\n\npara\n",
      u"1. one\n2. two\n\n   two more\n3) other\n\n    indented code?\n",
  };
  for (const char16_t* document : documents) expectThePageInTurn(document, Text::toUTF8(document));
}

// The document's one budget of table padding runs out part way: the chunks parsed from a whole
// budget each are parsed again in turn from there.
TEST(ParallelPage, TablesThatSpendThePaddingBudgetAsInTurn) {
  std::u16string header = u"|", delimiter = u"|";
  for (int column = 0; column < 128; ++column) header += u" h |", delimiter += u"---|";
  std::u16string table = header + u"\n" + delimiter + u"\n| short |\n\npara\n\n", text;
  for (int count = 0; count < 700; ++count) text += table;
  std::u16string inTurn = pageOf(text, Parallelism{});
  ASSERT_NE(inTurn.find(u"<td>short</td></tr>"), std::u16string::npos);  // an unpadded row
  EXPECT_EQ(pageOf(text, Parallelism{0, 1000, 3}), inTurn);
}

}  // namespace
