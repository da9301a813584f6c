#include <gtest/gtest.h>

#include "PageBuilders.hpp"
#include "html/HTMLEscaping.hpp"
#include "html/MarkdownHTMLWriter.hpp"
#include "html/StagedPage.hpp"

namespace {

using namespace page_test;

TEST(HTMLEscaping, ReplacesTheFiveCharactersAndCopiesEverythingElse) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"A & <B>", "A &amp; &lt;B&gt;"},
      {"\"quoted\" it's", "&quot;quoted&quot; it&#39;s"},
      {"&amp;", "&amp;amp;"},
      {"<<>>", "&lt;&lt;&gt;&gt;"},
      {"line\nfeed\ttab", "line\nfeed\ttab"},
      {"Café 😀 日本", "Café 😀 日本"},
      {"\"\xCC\x81", "&quot;\xCC\x81"},  // a combining mark does not shield the quotation mark
      {"&\xCC\xA7<\xE2\x83\x92", "&amp;\xCC\xA7&lt;\xE2\x83\x92"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(MarkdownHTMLWriter::escape(u16(c.input))), c.expected) << c.input;
}

TEST(HTMLEscaping, KeepsLoneSurrogatesAndLongRuns) {
  std::u16string text = u"a\xD800<b";
  EXPECT_EQ(MarkdownHTMLWriter::escape(text), u"a\xD800&lt;b");
  std::u16string longRun(100'000, u'x');
  longRun += u'&';
  EXPECT_EQ(MarkdownHTMLWriter::escape(longRun), std::u16string(100'000, u'x') + u"&amp;");
}

// The staged escaping reads eight units at a time, past a piece's end up to the readable end:
// every piece of a text with specials at every offset against the page-string escaping, with
// the readable end at the piece's end and at the text's end, and pieces longer than the buffer.
TEST(HTMLEscaping, StagedPiecesEscapeAsTheWholeTextDoes) {
  const std::u16string text = u"ab<cd&ef\"gh'ij>kl\xD800mnopqrstuvwx&<>\"'yz0123456789";
  for (std::size_t at = 0; at <= text.size(); ++at) {
    for (std::size_t length = 0; at + length <= text.size(); ++length) {
      std::u16string_view piece = std::u16string_view(text).substr(at, length);
      std::u16string expected;
      HTMLEscaping::append(expected, piece);
      for (const char16_t* readable : {piece.data() + piece.size(), text.data() + text.size()}) {
        std::u16string page = u"head";
        StagedPage staged(page);
        HTMLEscaping::append(staged, piece, readable);
        staged.flush();
        EXPECT_EQ(page, u"head" + expected) << at << " " << length;
      }
    }
  }
  std::u16string longText;
  for (int i = 0; i < 3000; ++i) longText += u"x<y&";
  std::u16string expected, page;
  HTMLEscaping::append(expected, longText);
  StagedPage staged(page);
  HTMLEscaping::append(staged, longText, longText.data() + longText.size());
  staged.flush();
  EXPECT_EQ(page, expected);
}

}  // namespace
