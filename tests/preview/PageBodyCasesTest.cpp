// Whole pages as case data: tests/data/pages/*.txt, each a Markdown document and the body that
// the preview writes for it.
#include <gtest/gtest.h>

#include "preview/PreviewProvider.hpp"
#include "tests/support/CaseFile.hpp"

namespace {

std::string body(const std::u16string& page) {
  std::string text = Text::toUTF8(page);
  const std::string open = "<main class=\"markdown-body\">\n";
  std::size_t start = text.find(open) + open.size();
  return text.substr(start, text.find("</main>") - start);
}

TEST(PageBodyCases, MarkdownBecomesTheExpectedBody) {
  URL folder = URL::fileURL(QUORVEL_TEST_DATA "/pages", true);
  for (const auto& c : CaseFile::readFolder("pages")) {
    std::u16string page = PreviewProvider::page(c.input, MarkdownHTMLStyle::fallback(), u"case", folder);
    EXPECT_EQ(body(page), Text::toUTF8(c.section("body")) + "\n") << c.where;
  }
}

}  // namespace
