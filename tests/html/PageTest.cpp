/*
 * Checks the fixed page template around the escaped title, stylesheet and body, and checks that
 * writing the same document twice gives identical pages.
 */
#include <gtest/gtest.h>

#include "PageBuilders.hpp"

namespace {

using namespace page_test;

TEST(Page, TemplateAroundStylesheetAndBody) {
  MarkdownHTMLWriter writer = plainWriter();
  // The title holds markup characters so the expected title element shows them as entities.
  writer.title = u"A & <B>";
  std::string css = utf8(writer.stylesheet());
  EXPECT_EQ(utf8(writer.html(ExportDocument{})),
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"Quorvel\">\n<title>A &amp; &lt;B&gt;</title>\n<style>\n" +
                css + "\n</style>\n</head>\n<body>\n<main class=\"markdown-body\">\n</main>\n</body>\n</html>\n");
  EXPECT_EQ(body(writer, {paragraph("one"), ExportBlock::Rule{}, paragraph("two")}), "<p>one</p>\n<hr>\n<p>two</p>\n");
}

// Two identical headings need distinct ids, one of them "same-1". An equal second page shows the
// numbering restarts on each call.
TEST(Page, WritingDoesNotChangeTheWriterAndAnchorsStartAfresh) {
  MarkdownHTMLWriter writer = plainWriter();
  ExportDocument document{{heading("Same"), heading("Same")}};
  std::u16string first = writer.html(document);
  EXPECT_EQ(writer.html(document), first);
  EXPECT_NE(first.find(u"<h1 id=\"same-1\">"), std::u16string::npos);
}

}  // namespace
