#include <gtest/gtest.h>

#include "PageBuilders.hpp"
#include "html/MarkdownHTMLWriter.hpp"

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

}  // namespace
