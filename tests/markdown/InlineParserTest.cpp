// The inline parser's rules and quirks, as case data: tests/data/markdown/inline/runs.txt.
#include <gtest/gtest.h>

#include "markdown/ExportInlineParser.hpp"
#include "tests/markdown/InlineCaseFile.hpp"

namespace {

std::string shown(std::u16string_view text) { return Text::toUTF8(text); }

// One line per run: the text in quotes, then its styles.
std::vector<std::string> dump(const ExportRuns& runs) {
  std::vector<std::string> lines;
  for (const auto& run : runs) {
    if (run.isLineBreak) {
      lines.push_back(run == ExportRun::lineBreak ? "br" : "br (not the shared value)");
      continue;
    }
    std::string line = "\"" + shown(run.text) + "\"";
    if (run.bold) line += " bold";
    if (run.italic) line += " italic";
    if (run.strike) line += " strike";
    if (run.code) line += " code";
    if (run.highlight) line += " highlight";
    if (run.link) line += " link=" + run.link->absoluteString();
    if (run.math) line += run.math == run.text ? " math" : " math=" + shown(*run.math);
    lines.push_back(line);
  }
  return lines;
}

TEST(InlineParser, CasesFromFile) {
  auto cases = InlineCaseFile::read("runs.txt");
  ASSERT_GT(cases.size(), 20u);
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < c.lines.size(); ++i)
      expected.push_back(Text::toUTF8(InlineCaseFile::decoded(c.lines[i].substr(2))));
    EXPECT_EQ(dump(ExportInlineParser::parse(InlineCaseFile::input(c.lines[0]))), expected) << c.title;
  }
}

TEST(InlineParser, PlainTextJoinsRunsAndTurnsBreaksIntoSpaces) {
  auto runs = ExportInlineParser::parse(u"*a*\u2028`b` [c](d) $x^2$");
  EXPECT_EQ(ExportInlineParser::plainText(runs), u"a b c x^2");
}

}  // namespace
