// Cases as data: tests/data/highlight/*.txt. Each case is
//   === name
//   lang:LABEL          (optional; the label is the rest of the line, verbatim)
//   --- code            (the lines up to the next "---" line, joined by line feeds)
//   --- plan            (optional: one "kind location length" per planned span, in plan order)
//   --- lines           (optional: the segmented lines, "{kind:text}" for a classified segment)
// One blank line separates cases; it does not belong to the last section.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "highlight/ExportCodeHighlighting.hpp"
#include "platform/Text.hpp"

namespace {

struct Case {
  std::string file;
  std::string name;
  std::optional<std::u16string> language;
  std::string code;
  std::optional<std::string> plan;
  std::optional<std::string> lines;
};

std::vector<Case> readCases(const std::filesystem::path& path) {
  std::vector<Case> cases;
  std::ifstream in(path);
  std::string line;
  std::string* section = nullptr;
  bool firstLine = true;
  auto endCase = [&] {
    if (section != nullptr && !section->empty() && section->back() == '\n') section->pop_back();
  };
  while (std::getline(in, line)) {
    if (line.rfind("=== ", 0) == 0) {
      endCase();
      cases.push_back({path.filename().string(), line.substr(4), std::nullopt, {}, std::nullopt, std::nullopt});
      section = nullptr;
    } else if (cases.empty()) {
      continue;
    } else if (line.rfind("lang:", 0) == 0 && section == nullptr) {
      cases.back().language = Text::fromUTF8(line.substr(5));
    } else if (line.rfind("--- ", 0) == 0) {
      std::string which = line.substr(4);
      auto& c = cases.back();
      section = which == "code" ? &c.code : which == "plan" ? &c.plan.emplace() : &c.lines.emplace();
      firstLine = true;
    } else if (section != nullptr) {
      if (!firstLine) *section += '\n';
      *section += line;
      firstLine = false;
    }
  }
  endCase();
  return cases;
}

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
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_TEST_DATA "/highlight")) {
    if (entry.path().extension() != ".txt") continue;
    for (const auto& c : readCases(entry.path())) {
      ++count;
      SCOPED_TRACE(c.file + ": " + c.name);
      std::u16string code = Text::fromUTF8(c.code);
      if (c.plan) {
        EXPECT_EQ(renderPlan(VelkDarkSyntaxHighlighter::makePlan(code, c.language)), *c.plan);
      }
      if (c.lines) {
        EXPECT_EQ(renderLines(ExportCodeHighlighting::lines(code, c.language)), *c.lines);
      }
    }
  }
  EXPECT_GT(count, 0u) << "no case data found";
}

}  // namespace
