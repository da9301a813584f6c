#include <gtest/gtest.h>

#include "PageBuilders.hpp"
#include "html/ElementMerging.hpp"
#include "html/RunWriter.hpp"
#include "markdown/ExportInlineParser.hpp"

namespace {

using namespace page_test;

std::string paragraphOf(std::vector<ExportRun> runs, const MarkdownHTMLWriter& writer = plainWriter()) {
  std::string html = body(writer, {ExportBlock::Paragraph{std::move(runs)}});
  return html.substr(3, html.size() - 3 - 5);  // inside "<p>" ... "</p>\n"
}

TEST(HTMLRuns, StylesWrapInTheirOrder) {
  struct Case {
    std::string styles;
    std::string expected;
  };
  const Case cases[] = {
      {"", "t"},
      {"b", "<strong>t</strong>"},
      {"i", "<em>t</em>"},
      {"s", "<del>t</del>"},
      {"h", "<mark>t</mark>"},
      {"c", "<code>t</code>"},
      {"bi", "<em><strong>t</strong></em>"},
      {"cb", "<strong><code>t</code></strong>"},
      {"sh", "<mark><del>t</del></mark>"},
      {"bisch", "<mark><del><em><strong><code>t</code></strong></em></del></mark>"},
  };
  for (const Case& c : cases) EXPECT_EQ(paragraphOf({run("t", c.styles)}), c.expected) << c.styles;
  EXPECT_EQ(paragraphOf({linked(run("t", "bi"), "notes.html")}), "<a href=\"notes.html\"><em><strong>t</strong></em></a>");
  EXPECT_EQ(paragraphOf({run("x < y", "c")}), "<code>x &lt; y</code>");
  EXPECT_EQ(paragraphOf({run("", "b")}), "<strong></strong>");
}

TEST(HTMLRuns, LineBreaksAndMath) {
  ExportRun oddBreak = ExportRun::lineBreak;
  oddBreak.bold = true;
  oddBreak.math = u"ignored";
  EXPECT_EQ(paragraphOf({run("a"), ExportRun::lineBreak, run("b")}), "a<br>b");
  EXPECT_EQ(paragraphOf({oddBreak}), "<br>");

  ExportRun styledMath = mathRun("a^2");
  styledMath.bold = true;
  styledMath.text = u"other";
  EXPECT_EQ(paragraphOf({styledMath}), "<code class=\"math-source\">a^2</code>");
  EXPECT_EQ(paragraphOf({mathRun("x<y")}), "<code class=\"math-source\">x&lt;y</code>");

  MarkdownHTMLWriter writer = plainWriter();
  std::vector<std::pair<std::u16string, bool>> calls;
  writer.renderMath = [&](const std::u16string& latex, bool isInline) -> std::optional<MarkdownHTMLWriter::MathImage> {
    calls.emplace_back(latex, isInline);
    if (latex == u"none") return std::nullopt;
    return MarkdownHTMLWriter::MathImage{"PNG", 12, 7.25};
  };
  EXPECT_EQ(paragraphOf({mathRun("a\"b")}, writer),
            "<img class=\"math-inline\" src=\"data:image/png;base64,UE5H\" width=\"12.0\" height=\"7.2\" "
            "alt=\"a&quot;b\">");
  EXPECT_EQ(paragraphOf({mathRun("none")}, writer), "<code class=\"math-source\">none</code>");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].second);
}

TEST(HTMLRuns, MergePassJoinsNeighboursOfTheSameOutermostStyle) {
  struct Case {
    std::vector<ExportRun> runs;
    std::string expected;
  };
  const Case cases[] = {
      {{run("a", "b"), run("b", "b")}, "<strong>ab</strong>"},
      {{run("a", "bi"), run("b", "bi")}, "<em><strong>a</strong><strong>b</strong></em>"},
      {{run("a", "b"), run("b", "bi")}, "<strong>a</strong><em><strong>b</strong></em>"},
      {{run("a", "c"), run("b", "c"), run("c", "c")}, "<code>abc</code>"},
      {{run("a", "h"), run("b"), run("c", "h")}, "<mark>a</mark>b<mark>c</mark>"},
      {{mathRun("a^2"), run("b", "c")}, "<code class=\"math-source\">a^2b</code>"},
      {{run("b", "c"), mathRun("a^2")}, "<code>b</code><code class=\"math-source\">a^2</code>"},
      // Tag text inside a run is escaped, so it can never be merged away.
      {{run("</strong><strong>", "b")}, "<strong>&lt;/strong&gt;&lt;strong&gt;</strong>"},
  };
  for (const Case& c : cases) EXPECT_EQ(paragraphOf(c.runs), c.expected);
}

TEST(HTMLRuns, MergeIsOnePassPerTagWithoutOverlap) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"</strong><strong></strong><strong>", ""},
      {"</strong></strong><strong><strong>", "</strong><strong>"},  // the pair it forms stays
      {"</em></strong><strong><em>", ""},                           // strong first brings the em pair together
      {"</strong></em><em><strong>", "</strong><strong>"},          // em comes after strong
      {"x</code><code>y</code><code>z", "xyz"},
  };
  for (const Case& c : cases) {
    std::u16string text = u"keep" + u16(c.input);
    ElementMerging::mergeAdjacentElements(text, 4);
    EXPECT_EQ(utf8(text), "keep" + c.expected) << c.input;
  }
  std::u16string untouched = u"</strong><strong>rest";
  ElementMerging::mergeAdjacentElements(untouched, 1);  // text before the start is not touched
  EXPECT_EQ(untouched, u"</strong><strong>rest");
}

// The rule as plain text searches, one pass per tag, each resuming after what it removed.
std::u16string mergedBySearching(std::u16string text, std::size_t start) {
  for (std::u16string_view pair : {u"</strong><strong>", u"</em><em>", u"</del><del>", u"</mark><mark>", u"</code><code>"}) {
    std::u16string kept = text.substr(0, start);
    std::size_t read = start;
    for (std::size_t found; (found = text.find(pair, read)) != std::u16string::npos; read = found + pair.size())
      kept.append(text, read, found - read);
    kept.append(text, read);
    text = kept;
  }
  return text;
}

TEST(HTMLRuns, MergeAgreesWithTextSearchesOnEveryShortSequence) {
  const std::u16string_view pieces[] = {u"</strong>", u"<strong>", u"</em>", u"<em>", u"</code>", u"<code>",
                                        u"</del>",    u"<mark>",   u"x",     u"<br>", u"<code class=\"m\">", u"<"};
  constexpr std::size_t count = std::size(pieces);
  constexpr std::size_t length = 5;
  std::size_t sequences = 1;
  for (std::size_t i = 0; i < length; ++i) sequences *= count;
  for (std::size_t n = 0; n < sequences; ++n) {
    std::u16string text = u"<em>";
    for (std::size_t rest = n, i = 0; i < length; ++i, rest /= count) text += pieces[rest % count];
    std::u16string merged = text;
    ElementMerging::mergeAdjacentElements(merged, 4);
    ASSERT_EQ(utf8(merged), utf8(mergedBySearching(text, 4))) << utf8(text);
  }
}

TEST(HTMLRuns, LinksKeepOrDropTheirElement) {
  struct Case {
    std::string target;
    bool keepsElement;
  };
  const Case cases[] = {
      {"notes.html", true},
      {"https://example.com/a?b=1&c=2", true},
      {"http://example.com", true},
      {"mailto:someone@example.com", true},
      {"file:///tmp/a.md", true},
      {"#section", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"JAVASCRIPT:alert(1)", false},
      {"vbscript:msgbox", false},
      {"VBScript:msgbox", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"DATA:text/html;base64,PHNjcmlwdD4=", false},
      {"javascript-docs.html", true},
      {"./javascript:alert(1)", true},
  };
  for (const Case& c : cases) {
    auto url = URL::parse(c.target);
    ASSERT_TRUE(url) << c.target;
    ExportRun r = run("t", "b");
    r.link = url;
    std::string html = paragraphOf({r});
    if (c.keepsElement) {
      EXPECT_EQ(html, "<a href=\"" + utf8(MarkdownHTMLWriter::escape(u16(url->absoluteString()))) +
                          "\"><strong>t</strong></a>")
          << c.target;
    } else {
      EXPECT_EQ(html, "<strong>t</strong>") << c.target;
    }
  }
  EXPECT_EQ(paragraphOf({linked(run("q"), "https://example.com/?a=1&b='x'")}),
            "<a href=\"https://example.com/?a=1&amp;b=&#39;x&#39;\">q</a>");
}

TEST(HTMLRuns, SchemeIsReadAsABrowserReadsIt) {
  struct Case {
    std::string target;
    bool blocked;
  };
  const Case cases[] = {
      {"javascript:x", true},
      {"java\tscript:x", true},
      {"java\nscript:x", true},
      {"java\rscript:x", true},
      {"\x01\x1f javascript:x", true},
      {"  \tJaVaScRiPt:x", true},
      {"v\tb\ns\rc\tript:x", true},
      {"d\na\tta:text/html,x", true},
      {"java script:x", false},  // a space inside stops the scheme: a relative reference
      {"java%09script:x", false},
      {"\xC2\xA0javascript:x", false},
      {"javascript", false},
      {":javascript:x", false},
      {"xjavascript:x", false},
      {"1javascript:x", false},
      {"https://x/javascript:y", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RunWriter::isBlockedLink(c.target), c.blocked) << c.target;
}

TEST(HTMLRuns, HrefsNeverCarryRawControls) {
  std::u16string out;
  RunWriter::appendHref(out, "a b\tc\nd\x7f" "e\x01&\"");
  EXPECT_EQ(utf8(out), "a%20b%09c%0Ad%7Fe%01&amp;&quot;");
}

}  // namespace

namespace {

std::string linkMarkup(std::string_view markdown) {
  return paragraphOf(ExportInlineParser::parse(u16(markdown)));
}

TEST(HTMLRuns, TheRunsOfOneLinkShareOneElement) {
  struct Case {
    std::string markdown;
    std::string expected;
  };
  const Case cases[] = {
      {"[a](u)", "<a href=\"u\">a</a>"},
      {"[*a* b](u)", "<a href=\"u\"><em>a</em> b</a>"},
      {"[*a* b *c*](u) d", "<a href=\"u\"><em>a</em> b <em>c</em></a> d"},
      {"[**a**__b__](u)", "<a href=\"u\"><strong>ab</strong></a>"},  // the five-tag merge still applies
      {"[a\u2028b](u)", "<a href=\"u\">a<br>b</a>"},
      {"[a $x$ b](u)", "<a href=\"u\">a <code class=\"math-source\">x</code> b</a>"},
      {"[$x$](u)", "<code class=\"math-source\">x</code>"},  // math alone is written without its link
      {"[a](u)[*b*](u)", "<a href=\"u\">a</a><a href=\"u\"><em>b</em></a>"},  // two links stay two
      {"[a [b](v) c](u)", "<a href=\"u\">a b c</a>"},  // a page cannot nest links: the outer one wins
      {"[*a* b](javascript:x)", "<em>a</em> b"},
      {"[*a* [b](v)](javascript:x)", "<em>a</em> <a href=\"v\">b</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(linkMarkup(c.markdown), c.expected) << c.markdown;
}

TEST(HTMLRuns, ALinkOfManyStylesWritesItsTargetOnce) {
  const std::string target(10'000, 'u');
  std::string label;
  for (int i = 0; i < 1'000; ++i) label += "*a* b ";
  std::string html = linkMarkup("[" + label + "](" + target + ")");
  EXPECT_EQ(html.find(target), html.rfind(target));
  EXPECT_LT(html.size(), label.size() * 3 + target.size());
}

}  // namespace
