#include <gtest/gtest.h>

#include "PageBuilders.hpp"
#include "highlight/ExportCodeHighlighting.hpp"

namespace {

using namespace page_test;

std::string code(std::string_view text, std::optional<std::string> language) {
  std::optional<std::u16string> label;
  if (language) label = u16(*language);
  return body({ExportBlock::Code{label, u16(text)}});
}

TEST(HTMLCodeBlocks, LanguageClass) {
  struct Case {
    std::optional<std::string> language;
    std::string open;
  };
  const Case cases[] = {
      {std::nullopt, "<pre><code>"},
      {"", "<pre><code>"},
      {" \t\xE2\x80\x83", "<pre><code>"},
      {"swift", "<pre><code class=\"language-swift\">"},
      {"  json title=x ", "<pre><code class=\"language-json\">"},
      {"a\"b", "<pre><code class=\"language-a&quot;b\">"},
      {"c++\tx", "<pre><code class=\"language-c++\tx\">"},  // only a space ends the first word
  };
  for (const Case& c : cases) EXPECT_EQ(code("x", c.language), c.open + "x</code></pre>\n") << c.language.value_or("-");
}

TEST(HTMLCodeBlocks, LinesAndSegmentsAreWrittenInOrder) {
  EXPECT_EQ(code("", std::nullopt), "<pre><code></code></pre>\n");
  EXPECT_EQ(code("a\nb", std::nullopt), "<pre><code>a\nb</code></pre>\n");
  EXPECT_EQ(code("a\n\n<b>\n", std::nullopt), "<pre><code>a\n\n&lt;b&gt;\n</code></pre>\n");

  // Whatever the highlighter finds, the text comes back whole and escaped, spans only add tags.
  std::string source = "let s = \"<x>\" // note & more\nfunc f() { return 42 }";
  std::string html = code(source, "swift");
  std::string stripped;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html.compare(i, 6, "<span ") == 0) {
      i = html.find('>', i);
    } else if (html.compare(i, 7, "</span>") == 0) {
      i += 6;
    } else {
      stripped += html[i];
    }
  }
  EXPECT_EQ(stripped, "<pre><code class=\"language-swift\">" +
                          utf8(MarkdownHTMLWriter::escape(u16(source))) + "</code></pre>\n");

  std::string expected;
  auto lines = ExportCodeHighlighting::lines(u16(source), u"swift");
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) expected += "\n";
    for (const auto& segment : lines[l]) {
      std::string text = utf8(MarkdownHTMLWriter::escape(segment.text));
      expected += segment.kind ? "<span class=\"tok-" + std::string(caseName(*segment.kind)) + "\">" + text + "</span>"
                               : text;
    }
  }
  EXPECT_EQ(html, "<pre><code class=\"language-swift\">" + expected + "</code></pre>\n");
}

}  // namespace
