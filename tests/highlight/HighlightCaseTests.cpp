// Cases as data: tests/data/highlight/*.txt, each with the code as input, the label in an optional
// "lang" flag, and a "plan" section, a "lines" section or both.
#include <gtest/gtest.h>

#include <sstream>

#include "highlight/ExportCodeHighlighting.hpp"
#include "platform/Text.hpp"
#include "tests/support/CaseFile.hpp"

namespace {

std::string renderPlan(const VelkDarkSyntaxHighlighter::HighlightPlan& plan) {
  std::ostringstream out;
  for (std::size_t i = 0; i < plan.spans.size(); ++i) {
    const auto& span = plan.spans[i];
    out << (i ? "\n" : "") << caseName(span.kind) << ' ' << span.range.location << ' ' << span.range.length;
  }
  return out.str();
}

std::string renderLines(const std::vector<std::vector<ExportCodeHighlighting::Segment>>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    for (const auto& segment : lines[i]) {
      std::string text = Text::toUTF8(segment.text);
      out += segment.kind ? "{" + std::string(caseName(*segment.kind)) + ":" + text + "}" : text;
    }
  }
  return out;
}

TEST(HighlightCases, PlansAndLinesMatchTheCaseData) {
  for (const auto& c : CaseFile::readFolder("highlight")) {
    SCOPED_TRACE(c.where);
    std::optional<std::u16string> language;
    if (c.has("lang")) language = Text::fromUTF8(c.flag("lang"));
    if (c.sections.contains("plan")) {
      EXPECT_EQ(renderPlan(VelkDarkSyntaxHighlighter::makePlan(c.input, language)), Text::toUTF8(c.section("plan")));
    }
    if (c.sections.contains("lines")) {
      EXPECT_EQ(renderLines(ExportCodeHighlighting::lines(c.input, language)), Text::toUTF8(c.section("lines")));
    }
  }
}

}  // namespace
