// The markup-returning math hook: tried before the image hook, and its stylesheet rules.
#include <gtest/gtest.h>

#include "PageBuilders.hpp"

namespace {

using namespace page_test;

// Each source ends up in exactly one place. The markup hook declines sources starting with "image"
// and the exact source "skip". The image hook declines only "skip". So "x" becomes markup, "image"
// becomes an image, and "skip" is shown as source.
MarkdownHTMLWriter writerWithBothHooks() {
  MarkdownHTMLWriter writer = plainWriter();
  writer.renderMathMarkup = [](const std::u16string& latex, bool isInline) -> std::optional<std::u16string> {
    if (latex.starts_with(u"image") || latex == u"skip") return std::nullopt;
    // Block math gets display="block" on the math element; inline math gets a bare math element.
    return (isInline ? u"<math>" : u"<math display=\"block\">") + latex + u"</math>";
  };
  // The image hook ignores the inline flag and returns the same four bytes, sized 10 by 10, for
  // every source except "skip".
  writer.renderMath = [](const std::u16string& latex, bool) -> std::optional<MarkdownHTMLWriter::MathImage> {
    if (latex == u"skip") return std::nullopt;
    return MarkdownHTMLWriter::MathImage{std::string("\x89PNG", 4), 10, 10};
  };
  return writer;
}

TEST(MathMarkupHook, MarkupFirstThenTheImageThenTheSource) {
  MarkdownHTMLWriter writer = writerWithBothHooks();
  struct Case {
    ExportBlock block;
    std::string expected;
  };
  // An image is written with sizes to one decimal and its source as alt text. Source declined by
  // both hooks is written in a pre block, or in an inline code element, both with class
  // math-source.
  const Case cases[] = {
      {ExportBlock::Math{u"x"}, "<div class=\"math\"><math display=\"block\">x</math></div>\n"},
      {ExportBlock::Math{u"image"}, "<div class=\"math\"><img class=\"math-block\" "
                                    "src=\"data:image/png;base64,iVBORw==\" width=\"10.0\" height=\"10.0\" "
                                    "alt=\"image\"></div>\n"},
      {ExportBlock::Math{u"skip"}, "<pre class=\"math-source\"><code>skip</code></pre>\n"},
      {ExportBlock::Paragraph{{run("a "), mathRun("y"), run(" b")}}, "<p>a <math>y</math> b</p>\n"},
      {ExportBlock::Paragraph{{mathRun("skip")}}, "<p><code class=\"math-source\">skip</code></p>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(body(writer, {c.block}), c.expected);
}

// Only a writer with the markup hook gets the math font rules. They come after the plain sheet,
// which stays a prefix, and the page embeds the full sheet.
TEST(MathMarkupHook, StylesheetGainsTheMathRulesOnlyWithTheHook) {
  MarkdownHTMLWriter plain = plainWriter();
  MarkdownHTMLWriter typesetting = writerWithBothHooks();
  std::string without = utf8(plain.stylesheet());
  std::string with = utf8(typesetting.stylesheet());
  EXPECT_EQ(without.find("Latin Modern Math"), std::string::npos);
  EXPECT_TRUE(with.starts_with(without));
  EXPECT_NE(with.find("math { font-family: \"Latin Modern Math\""), std::string::npos);
  EXPECT_NE(utf8(typesetting.html(ExportDocument{})).find(with), std::string::npos);
}

}  // namespace
