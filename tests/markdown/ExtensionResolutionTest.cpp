// HTML and extension resolution: whole documents as case data
// (tests/data/markdown/inline/extensions.txt), and the line steps as tables.
#include <gtest/gtest.h>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ExtensionResolution.hpp"
#include "tests/support/CaseFile.hpp"

namespace {

TEST(ExtensionResolution, DocumentsFromFile) {
  for (const auto& c : CaseFile::read(QUORVEL_TEST_DATA "/markdown/inline/extensions.txt")) {
    EXPECT_EQ(Text::toUTF8(ExportMarkdownParser::resolvingExtensions(c.input)), Text::toUTF8(c.section("resolved")))
        << c.where;
  }
}

TEST(HTMLConversion, LineSteps) {
  // Only known tags are rewritten. Script, iframe and custom tags stay as written, while div is
  // dropped. Text between backticks keeps its tags: in "a ` <b> ` <b>" only the tag after the
  // second tick becomes "**". An img needs a src to become an image and otherwise vanishes, but a
  // bare "<img>" is kept.
  const std::vector<std::pair<std::u16string, std::u16string>> cases{
      {u"plain text", u"plain text"},
      {u"<b>bold</b>", u"**bold**"},
      {u"<STRONG>x</STRONG>", u"**x**"},
      {u"<em>e</em> <i>i</i>", u"*e* *i*"},
      {u"<kbd>K</kbd>", u"`K`"},
      {u"<mark>m</mark>", u"==m=="},
      {u"<del>d</del> <s>s</s> <strike>t</strike>", u"~~d~~ ~~s~~ ~~t~~"},
      {u"<a href='u'>text</a>", u"text"},
      {u"<span class='x'>y</span>", u"y"},
      {u"<script>", u"<script>"},
      {u"<iframe src='x'>", u"<iframe src='x'>"},
      {u"`<b>` <b>x</b>", u"`<b>` **x**"},
      {u"a ` <b> ` <b>", u"a ` <b> ` **"},
      {u"<img src='a.png' alt='A'>", u"![A](a.png)"},
      {u"<img src=\"a.png\" alt=\"A\">", u"![A](a.png)"},
      {u"<IMG SRC='a.png'>", u"![](a.png)"},
      {u"<img alt='A'>", u""},
      {u"<img>", u"<img>"},
      {u"<img src='a.png' alt='<b>'>", u"![](a.png)'>"},  // the tag ends at the first ">"
      {u"line<br>next", u"line\u2028next"},
      {u"line<br/>next<BR />x", u"line\u2028next\u2028x"},
      {u"x<sup>2</sup>", u"x²"},
      {u"x<SUP>2</SUP>", u"x²"},
      {u"H<sub>2</sub>O", u"H₂O"},
      {u"<sup>th</sup>", u"th"},
      {u"<sub>n</sub> <sup>n</sup>", u"n ⁿ"},
      {u"a<sup></sup>b", u"ab"},
      {u"<sup>(1+2)</sup>", u"⁽¹⁺²⁾"},
      {u"<sup>2</sub>", u"2"},
      {u"<summary> Title </summary>", u"**Title**"},
      {u"<summary>a</summary><summary>b</summary>", u"**a****b**"},
      {u"<details><summary>S</summary>", u"**S**"},
      {u"&lt;b&gt;", u"<b>"},
      {u"a&nbsp;b", u"a\u00A0b"},
      {u"&quot;&#39;&apos;&amp;", u"\"''&"},
      {u"&amp;lt;", u"&lt;"},
      {u"<div>", u""},
      {u"<custom-tag>", u"<custom-tag>"},
  };
  // For sup and sub, either every character maps or none does: "th" stays plain, and "n" maps only
  // in sup. Mismatched tags such as "<sup>2</sub>" are just removed. "&amp;lt;" gives "&lt;"
  // because "&amp;" is replaced after the other entities.
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(Text::toUTF8(ExportMarkdownParser::convertingHTML(line)), Text::toUTF8(expected)) << Text::toUTF8(line);
}

TEST(HTMLConversion, MappedNeedsEveryCharacterInTheAlphabet) {
  // Each unit is replaced by the unit at its position in the second alphabet: '1' is index 1,
  // giving 'b'.
  EXPECT_EQ(ExportMarkdownParser::mapped(u"12", u"0123456789", u"abcdefghij"), u"bc");
  EXPECT_EQ(ExportMarkdownParser::mapped(u"1x", u"0123456789", u"abcdefghij"), std::nullopt);
  // The combining mark is not in the alphabet, so the whole mapping fails.
  EXPECT_EQ(ExportMarkdownParser::mapped(u"1\u0301", u"0123456789", u"abcdefghij"), std::nullopt);
  // Empty input also yields no mapping.
  EXPECT_EQ(ExportMarkdownParser::mapped(u"", u"0123456789", u"abcdefghij"), std::nullopt);
}

TEST(HTMLConversion, ReplacingMatchesPassesGroupsAndIgnoresCase) {
  // groups[0] is the whole match and later entries are the capture groups; a group that did not
  // take part comes back empty.
  auto out = ExportMarkdownParser::replacingMatches(u"<(a)(x)?>", u"<A> <a>", [](const auto& groups) {
    return u"[" + std::u16string(groups[0]) + u"|" + std::u16string(groups[1]) + u"|" +
           std::u16string(groups[2]) + u"]";
  });
  // "<A>" matches the lowercase pattern, so matching ignores case.
  EXPECT_EQ(out, u"[<A>|A|] [<a>|a|]");
  // A pattern that does not compile leaves the text unchanged.
  EXPECT_EQ(ExportMarkdownParser::replacingMatches(u"(", u"text", [](const auto&) { return u""; }), u"text");
}

TEST(FootnoteDefinition, Lines) {
  using D = ExportMarkdownParser::FootnoteDefinition;
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"[^note]: See here."), (D{u"note", u"See here."}));
  // Leading spaces before the marker are allowed and the text after the colon is trimmed, here to
  // empty.
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"  [^1]:  "), (D{u"1", u""}));
  // The id ends at the first "]:", and everything after it is the text.
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"[^a]:b]: c"), (D{u"a", u"b]: c"}));
  // Ids with white space, empty ids and a marker with no colon after it are all rejected.
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"[^a b]: x"), std::nullopt);
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"[^]: x"), std::nullopt);
  EXPECT_EQ(ExportMarkdownParser::footnoteDefinition(u"[^x] x"), std::nullopt);
  EXPECT_EQ(ExportMarkdownParser::footnoteMarker(1), u"¹");
  // The number is written digit by digit in superscript, so 12 gives two characters.
  EXPECT_EQ(ExportMarkdownParser::footnoteMarker(12), u"¹²");
  EXPECT_EQ(ExportMarkdownParser::footnoteMarker(30), u"³⁰");
}

}  // namespace
