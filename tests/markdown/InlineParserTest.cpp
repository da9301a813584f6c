// The inline parser's rules and quirks, as case data: tests/data/markdown/inline/runs.txt.
#include <gtest/gtest.h>

#include "markdown/ExportInlineParser.hpp"
#include "tests/markdown/InlineCaseFile.hpp"

namespace {

TEST(InlineParser, CasesFromFile) {
  auto cases = InlineCaseFile::read("runs.txt");
  ASSERT_GT(cases.size(), 20u);
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < c.lines.size(); ++i)
      expected.push_back(Text::toUTF8(InlineCaseFile::decoded(c.lines[i].substr(2))));
    EXPECT_EQ(InlineCaseFile::dump(ExportInlineParser::parse(InlineCaseFile::input(c.lines[0]))), expected) << c.title;
  }
}

TEST(InlineParser, PlainTextJoinsRunsAndTurnsBreaksIntoSpaces) {
  auto runs = ExportInlineParser::parse(u"*a*\u2028`b` [c](d) $x^2$");
  EXPECT_EQ(ExportInlineParser::plainText(runs), u"a b c x^2");
}

}  // namespace
