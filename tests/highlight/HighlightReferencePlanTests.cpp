// The planner against the same passes run through the engine, unbounded, in place of their
// scanners: on any input small enough for the engine, the two plans must be equal.
#include <gtest/gtest.h>

#include "GeneratedText.hpp"
#include "RealisticCode.hpp"
#include "highlight/HighlightPasses.hpp"
#include "highlight/VelkDarkSyntaxHighlighter.hpp"

namespace {

using Highlighter = VelkDarkSyntaxHighlighter;

std::vector<TextRange> unbounded(const HighlightPass& pass, const ScannedCode& code) {
  std::vector<TextRange> ranges;
  for (const auto& match : Regex(pass.patternFor(code.language()), pass.options).allMatches(code.code()))
    if (match.groups[pass.group].found()) ranges.push_back(match.groups[pass.group]);
  return ranges;
}

Highlighter::HighlightPlan referencePlan(std::u16string_view code, const std::optional<std::u16string>& label) {
  return Highlighter::makePlan(code, label, &unbounded);
}

const std::vector<std::u16string> labels = {u"",     u"c",   u"C++",  u"python", u"ruby", u"shell",
                                            u"html", u"css", u"less", u"swift",  u"ts"};

TEST(HighlightReferencePlan, GeneratedCodeIsPlannedAsTheEngineWould) {
  std::vector<std::u16string> pieces = {
      u"if",        u"int",   u"def",  u"get",  u"x",   u"Foo", u"f(",   u"(",      u")",      u"{",
      u"}",         u":",     u";",    u"0x1F", u"0b1", u"3.5", u"10px", u"2em",    u"@a",     u"#define",
      u"#include ", u"<a.h>", u"\"",   u"'",    u"`",   u"\\",  u"'''",  u"\"\"\"", u"rb",     u"//",
      u"/*",        u"*/",    u"<!--", u"-->",  u"#",   u"-",   u"é",    u"\u0301", u"\u0663", u"\u00A0"};
  for (auto& piece : awkwardPieces()) pieces.push_back(piece);
  std::mt19937 random(47);
  for (const auto& label : labels) {
    for (int round = 0; round < 300; ++round) {
      std::u16string code = generated(random, pieces, 40);
      if (Highlighter::makePlan(code, label) != referencePlan(code, label)) {
        ADD_FAILURE() << "plans differ for " << Text::toUTF8(label) << " on \"" << Text::toUTF8(code) << "\"";
        return;
      }
    }
  }
}

TEST(HighlightReferencePlan, RealisticCodeIsPlannedAsTheEngineWould) {
  for (std::string language : {"cpp", "python", "javascript", "css"}) {
    std::u16string code = RealisticCode::make(language, 30'000);
    std::u16string label = Text::fromUTF8(language);
    EXPECT_TRUE(Highlighter::makePlan(code, label) == referencePlan(code, label)) << language;
  }
}

}  // namespace
