#include <gtest/gtest.h>

#include "html/TableWriter.hpp"

#include "PageBuilders.hpp"

namespace {

using namespace page_test;

ExportListItem item(std::string_view text, std::optional<bool> checked = std::nullopt,
                    std::vector<ExportBlock> children = {}) {
  return ExportListItem{{run(text)}, checked, std::move(children)};
}

TEST(HTMLBlocks, EveryKindIsWrittenExactly) {
  struct Case {
    std::string name;
    ExportBlock block;
    std::string expected;
  };
  const Case cases[] = {
      {"paragraph", paragraph("a & b"), "<p>a &amp; b</p>\n"},
      {"empty paragraph", ExportBlock::Paragraph{{}}, "<p></p>\n"},
      {"heading", heading("Intro", 2), "<h2 id=\"intro\">Intro</h2>\n"},
      {"level 0", heading("x", 0), "<h1 id=\"x\">x</h1>\n"},
      {"level 9", heading("x", 9), "<h6 id=\"x\">x</h6>\n"},
      {"level -5", heading("x", -5), "<h1 id=\"x\">x</h1>\n"},
      {"punctuation heading", heading("?!", 3), "<h3>?!</h3>\n"},
      {"code", ExportBlock::Code{std::nullopt, u"a\nb"}, "<pre><code>a\nb</code></pre>\n"},
      {"quote", ExportBlock::Quote{{paragraph("q")}}, "<blockquote>\n<p>q</p>\n</blockquote>\n"},
      {"empty quote", ExportBlock::Quote{{}}, "<blockquote>\n</blockquote>\n"},
      {"image with caption", ExportBlock::Image{u"https://x/a.png", u"A \"cat\""},
       "<figure><img src=\"https://x/a.png\" alt=\"A &quot;cat&quot;\" loading=\"lazy\">"
       "<figcaption>A &quot;cat&quot;</figcaption></figure>\n"},
      {"image without caption", ExportBlock::Image{u"a b.png", u""},
       "<figure><img src=\"a b.png\" alt=\"\" loading=\"lazy\"></figure>\n"},
      {"image alt with mark", ExportBlock::Image{u"x.png", u"\"\u0301"},
       "<figure><img src=\"x.png\" alt=\"&quot;\u0301\" loading=\"lazy\"><figcaption>&quot;\u0301</figcaption>"
       "</figure>\n"},
      {"math", ExportBlock::Math{u"x < y"}, "<pre class=\"math-source\"><code>x &lt; y</code></pre>\n"},
      {"rule", ExportBlock::Rule{}, "<hr>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body({c.block}), c.expected) << c.name;
  EXPECT_EQ(body({ExportBlock::Diagram{u"graph TD\nA-->B"}}),
            body({ExportBlock::Code{u"mermaid", u"graph TD\nA-->B"}}));
}

TEST(HTMLBlocks, Lists) {
  struct Case {
    std::string name;
    ExportBlock::List list;
    std::string expected;
  };
  const Case cases[] = {
      {"bulleted", {false, 3, {item("a"), item("b")}}, "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"},
      {"numbered from 1", {true, 1, {item("a")}}, "<ol>\n<li>a</li>\n</ol>\n"},
      {"numbered from 3", {true, 3, {item("a")}}, "<ol start=\"3\">\n<li>a</li>\n</ol>\n"},
      {"numbered from -2", {true, -2, {item("a")}}, "<ol start=\"-2\">\n<li>a</li>\n</ol>\n"},
      {"task list",
       {false, 1, {item("a", false), item("b", true)}},
       "<ul class=\"checklist\">\n<li class=\"task\"><span class=\"box\" aria-hidden=\"true\"></span>a</li>\n"
       "<li class=\"task done\"><span class=\"box checked\" aria-hidden=\"true\"></span>b</li>\n</ul>\n"},
      {"mixed task list",
       {true, 2, {item("a"), item("b", true)}},
       "<ol start=\"2\" class=\"checklist\">\n<li>a</li>\n"
       "<li class=\"task done\"><span class=\"box checked\" aria-hidden=\"true\"></span>b</li>\n</ol>\n"},
      {"nested",
       {false, 1, {item("parent", std::nullopt, {ExportBlock::List{false, 1, {item("child")}}})}},
       "<ul>\n<li>parent\n<ul>\n<li>child</li>\n</ul>\n</li>\n</ul>\n"},
      {"item with paragraphs",
       {false, 1, {item("a", std::nullopt, {paragraph("p1"), ExportBlock::Rule{}}), item("b")}},
       "<ul>\n<li>a\n<p>p1</p>\n<hr>\n</li>\n<li>b</li>\n</ul>\n"},
      {"empty list", {true, 1, {}}, "<ol>\n</ol>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body({c.list}), c.expected) << c.name;
}

TEST(HTMLBlocks, DeepNestingIsWrittenWithoutRecursion) {
  // Built by moves only (initializer lists would copy every level).
  ExportBlock block = paragraph("core");
  const int depth = 100'000;
  for (int i = 0; i < depth; ++i) {
    std::vector<ExportBlock> inner;
    inner.push_back(std::move(block));
    if (i % 2 == 0) {
      block = ExportBlock::Quote{std::move(inner)};
    } else {
      std::vector<ExportListItem> items(1);
      items[0].runs = {run("i")};
      items[0].children = std::move(inner);
      block = ExportBlock::List{false, 1, std::move(items)};
    }
  }
  std::vector<ExportBlock> blocks;
  blocks.push_back(std::move(block));
  ExportDocument document{std::move(blocks)};
  std::string html = utf8(plainWriter().html(document));
  EXPECT_NE(html.find("<p>core</p>\n"), std::string::npos);
  std::size_t closings = 0;
  for (std::size_t at = html.find("</li>\n</ul>\n</blockquote>\n"); at != std::string::npos;
       at = html.find("</li>\n</ul>\n</blockquote>\n", at + 1))
    ++closings;
  EXPECT_EQ(closings, static_cast<std::size_t>(depth / 2 - 1));  // every list inside a quote
  // Release the model level by level; its own destructor would recurse this deep.
  ExportBlock current = std::move(document.blocks.front());
  while (true) {
    std::vector<ExportBlock>* inner = nullptr;
    if (auto* quote = std::get_if<ExportBlock::Quote>(&current.value)) inner = &quote->blocks;
    if (auto* list = std::get_if<ExportBlock::List>(&current.value)) inner = &list->items.front().children;
    if (inner == nullptr) break;
    ExportBlock next = std::move(inner->front());
    current = std::move(next);
  }
}

TEST(HTMLBlocks, Tables) {
  using A = MarkdownTableAlignment;
  ExportTable table{{{run("h1")}, {run("h2", "b")}}, {A::right}, {{{run("x")}}, {{run("1")}, {run("2")}, {run("3")}}}};
  EXPECT_EQ(body({ExportBlock::Table{table}}),
            "<div class=\"table-wrap\"><table>\n<thead><tr><th style=\"text-align:right\">h1</th>"
            "<th><strong>h2</strong></th></tr></thead>\n<tbody>\n"
            "<tr><td style=\"text-align:right\">x</td><td></td></tr>\n"
            "<tr><td style=\"text-align:right\">1</td><td>2</td><td>3</td></tr>\n"
            "</tbody>\n</table></div>\n");

  ExportTable aligned{{{run("a")}, {run("b")}, {run("c")}, {run("d")}}, {A::none, A::left, A::center}, {}};
  EXPECT_EQ(body({ExportBlock::Table{aligned}}),
            "<div class=\"table-wrap\"><table>\n<thead><tr><th>a</th><th style=\"text-align:left\">b</th>"
            "<th style=\"text-align:center\">c</th><th>d</th></tr></thead>\n<tbody>\n</tbody>\n</table></div>\n");
}

TEST(HTMLBlocks, TablePaddingStopsAt128Columns) {
  auto countCells = [](const std::string& html) {
    std::size_t count = 0;
    for (std::size_t at = html.find("<td>"); at != std::string::npos; at = html.find("<td>", at + 1)) ++count;
    return count;
  };
  struct Case {
    std::size_t headers;
    std::size_t rowCells;
    std::size_t written;
  };
  const Case cases[] = {{128, 1, 128}, {129, 1, 128}, {100'000, 0, 128}, {100'000, 200, 200}, {2, 5, 5}};
  for (const Case& c : cases) {
    ExportTable table;
    table.headers.assign(c.headers, ExportRuns{});
    table.rows.assign(3, std::vector<ExportRuns>(c.rowCells, ExportRuns{}));
    EXPECT_EQ(countCells(body({ExportBlock::Table{table}})), 3 * c.written) << c.headers << " " << c.rowCells;
  }
}

TEST(HTMLBlocks, TablePaddingHasAPageBudget) {
  // Two tables of 128 columns over one-cell rows: padding stops once the page's budget is spent,
  // and later rows keep just their own cell.
  const std::size_t rowsPerTable = TableWriter::paddingCellsPerPage / 127 / 2 + 1000;
  ExportTable table;
  table.headers.assign(128, ExportRuns{});
  table.rows.assign(rowsPerTable, std::vector<ExportRuns>(1, ExportRuns{}));
  std::string html = body({ExportBlock::Table{table}, ExportBlock::Table{table}});
  std::size_t cells = 0;
  for (std::size_t at = html.find("<td>"); at != std::string::npos; at = html.find("<td>", at + 1)) ++cells;
  EXPECT_EQ(cells, 2 * rowsPerTable + TableWriter::paddingCellsPerPage);
  EXPECT_TRUE(html.ends_with("<tr><td></td></tr>\n</tbody>\n</table></div>\n"));
}

TEST(HTMLBlocks, HeadingAnchorsAreUniqueAcrossThePage) {
  std::string html = body({
      heading("Intro"),
      ExportBlock::Quote{{heading("Intro", 2)}},
      ExportBlock::List{false, 1, {item("x", std::nullopt, {heading("Intro", 3)})}},
      heading("Intro 1"),
      heading("!!!"),
      heading("Café Ünïcode"),
  });
  EXPECT_EQ(html,
            "<h1 id=\"intro\">Intro</h1>\n"
            "<blockquote>\n<h2 id=\"intro-1\">Intro</h2>\n</blockquote>\n"
            "<ul>\n<li>x\n<h3 id=\"intro-2\">Intro</h3>\n</li>\n</ul>\n"
            "<h1 id=\"intro-1\">Intro 1</h1>\n"
            "<h1>!!!</h1>\n"
            "<h1 id=\"café-ünïcode\">Café Ünïcode</h1>\n");
}

TEST(HTMLBlocks, SlugRules) {
  struct Case {
    std::string text;
    std::string slug;
  };
  const Case cases[] = {
      {"Café Ünïcode", "café-ünïcode"},
      {"Q&A: 1+1 = 2?", "qa-11--2"},
      {"a_b-c", "a_b-c"},
      {"  two  spaces ", "--two--spaces-"},
      {"tab\there", "tabhere"},
      {"ÉCOLE ΣΟΦΊΑ", "école-σοφία"},
      {"İstanbul", "i\xCC\x87stanbul"},  // full lower-casing keeps the combining dot (a mark)
      {"日本語 ١٢٣ Ⅻ", "日本語-١٢٣-ⅻ"},
      {"emoji 😀 here", "emoji--here"},
      {"\"quoted\" <tag>", "quoted-tag"},
      {"...", ""},
  };
  for (const Case& c : cases) {
    MarkdownHTMLWriter::AnchorTable used;
    EXPECT_EQ(utf8(MarkdownHTMLWriter::uniqueAnchor(u16(c.text), used)), c.slug) << c.text;
    EXPECT_EQ(used.size(), c.slug.empty() ? 0u : 1u);
  }
  MarkdownHTMLWriter::AnchorTable used;
  EXPECT_EQ(MarkdownHTMLWriter::uniqueAnchor(u"A", used), u"a");
  EXPECT_EQ(MarkdownHTMLWriter::uniqueAnchor(u"a", used), u"a-1");
  EXPECT_EQ(MarkdownHTMLWriter::uniqueAnchor(u"a-1", used), u"a-1");  // suffixed slugs are not reserved
  EXPECT_EQ(MarkdownHTMLWriter::uniqueAnchor(u"A", used), u"a-2");
  EXPECT_EQ(used[u"a"], 3);
}

TEST(HTMLBlocks, MathAndDiagramHooks) {
  MarkdownHTMLWriter writer = plainWriter();
  writer.renderMath = [](const std::u16string& latex, bool isInline) -> std::optional<MarkdownHTMLWriter::MathImage> {
    if (isInline || latex == u"skip") return std::nullopt;
    return MarkdownHTMLWriter::MathImage{std::string("\x89PNG", 4), 120.25, 9.96};
  };
  writer.renderDiagram = [](const std::u16string& source) -> std::optional<std::u16string> {
    if (source == u"skip") return std::nullopt;
    return u"<svg>" + source + u"</svg>";
  };
  EXPECT_EQ(body(writer, {ExportBlock::Math{u"a<b"}}),
            "<div class=\"math\"><img class=\"math-block\" src=\"data:image/png;base64,iVBORw==\" width=\"120.2\" "
            "height=\"10.0\" alt=\"a&lt;b\"></div>\n");
  EXPECT_EQ(body(writer, {ExportBlock::Math{u"skip"}}), "<pre class=\"math-source\"><code>skip</code></pre>\n");
  EXPECT_EQ(body(writer, {ExportBlock::Diagram{u"A<B"}}), "<figure class=\"diagram\"><svg>A<B</svg></figure>\n");
  EXPECT_EQ(body(writer, {ExportBlock::Diagram{u"skip"}}),
            "<pre><code class=\"language-mermaid\">skip</code></pre>\n");
}

}  // namespace
