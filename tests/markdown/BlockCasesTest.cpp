// Runs the block cases in tests/data/markdown/blocks/*.txt: the Markdown as input, the expected
// blocks in BlockDump's form as the "blocks" section, where "paragraph ?" stands for a paragraph
// of any runs, for text whose inline markup is the inline stage's business.
#include <gtest/gtest.h>

#include <sstream>

#include "BlockDump.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "tests/support/CaseFile.hpp"

namespace {

// The actual dump with each line that an expected "paragraph ?" line covers replaced by it.
std::string withWildcards(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string out, line, want;
  while (std::getline(a, line)) {
    const bool haveWant = static_cast<bool>(std::getline(e, want));
    const std::size_t wild = want.find("paragraph ?");
    if (haveWant && wild != std::string::npos && want.size() == wild + 11 &&
        line.compare(0, wild + 10, want, 0, wild + 10) == 0) {
      line = want;
    }
    out += line + "\n";
  }
  return out;
}

TEST(BlockCases, ParseToTheExpectedBlocks) {
  for (const auto& c : CaseFile::readFolder("markdown/blocks")) {
    std::u16string_view text = c.input;
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    std::string expected = Text::toUTF8(c.section("blocks"));
    if (!expected.empty()) expected += '\n';
    std::string actual = BlockDump::dump(ExportMarkdownParser::parseBlocks(lines));
    EXPECT_EQ(withWildcards(actual, expected), expected) << c.where << "\ninput:\n" << Text::toUTF8(c.input);
  }
}

}  // namespace
