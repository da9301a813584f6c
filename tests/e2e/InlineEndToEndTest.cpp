// The inline layer through the preview program: a document that uses every inline feature, and
// a 4 MiB hostile line that must come back as a page.
#include <gtest/gtest.h>

#include "support/Process.hpp"

namespace {

class InlineThroughProgram : public ::testing::Test {
 protected:
  std::string page(const std::string& name, const std::string& markdown) {
    auto result = runPreview(folder, {folder.write(name, markdown)});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.ends_with("</html>\n"));
    return result.out;
  }
  TemporaryFolder folder;
};

TEST_F(InlineThroughProgram, RendersEveryInlineFeatureOfADocument) {
  std::string html = page("features.md",
                          "Term\n"
                          ": Meaning with <b>bold</b>, H<sub>2</sub>O and x<sup>2</sup>[^n].\n"
                          "\n"
                          "Some *em*, ~~gone~~, ==marked==, `code`, [a link](http://x.org/a b \"t\"), "
                          "<https://x.org>, $x_1^2$ and snake_case.\n"
                          "line<br>break\n"
                          "\n"
                          "![old](pic.png)\n"
                          "<figcaption>The caption</figcaption>\n"
                          "\n"
                          "<details><summary>More</summary>\n"
                          "&lt;tag&gt; `<b>kept</b>`\n"
                          "\n"
                          "[^n]: The note.\n");
  for (const char* fragment : {"<strong>Term</strong>", "<strong>bold</strong>", "H₂O", "x²¹", "<em>em</em>", "gone</",
                               "marked</", "<code>code</code>", "href=\"http://x.org/a%20b\"", ">a link</a>",
                               "href=\"https://x.org\"", "x_1^2", "snake_case", "line<br", "The caption",
                               "<strong>More</strong>", "&lt;tag&gt;", "&lt;b&gt;kept&lt;/b&gt;", "The note."}) {
    EXPECT_NE(html.find(fragment), std::string::npos) << fragment;
  }
  EXPECT_EQ(html.find("[^n]"), std::string::npos);
  EXPECT_EQ(html.find("<sup>"), std::string::npos);
  EXPECT_EQ(html.find("$x_1"), std::string::npos);
}

TEST_F(InlineThroughProgram, FinishesAHostileLineOfFourMebibytes) {
  std::string line;
  const std::string unit = "[**_*a $<`` [^<summary<img x ~~==\\ ";
  while (line.size() < (4u << 20) - unit.size()) line += unit;
  std::string html = page("hostile.md", line);
  EXPECT_NE(html.find("&lt;summary&lt;img x"), std::string::npos);
}

}  // namespace
