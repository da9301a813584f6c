// The planner against a reference that runs every pattern through the engine, unbounded, in
// the order and with the options the passes are defined with: on any input small enough for
// the engine, the two plans must be equal.
#include <gtest/gtest.h>

#include "GeneratedText.hpp"
#include "RealisticCode.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/KeywordTables.hpp"
#include "highlight/VelkDarkSyntaxHighlighter.hpp"

namespace {

using Highlighter = VelkDarkSyntaxHighlighter;
using Span = Highlighter::HighlightPlan::Span;
using Kind = Span::Kind;
namespace Patterns = HighlightPatterns;

std::vector<TextRange> all(std::u16string_view pattern, std::uint32_t options, std::u16string_view code,
                           std::size_t group = 0) {
  std::vector<TextRange> ranges;
  for (const auto& match : Regex(pattern, options).allMatches(code))
    if (match.groups[group].found()) ranges.push_back(match.groups[group]);
  return ranges;
}

void append(std::u16string_view pattern, Kind kind, std::u16string_view code, const std::vector<TextRange>& excluding,
            std::vector<Span>& to, std::size_t group = 0) {
  for (const auto& range : all(pattern, 0, code, group))
    if (!Highlighter::collides(range, excluding)) to.push_back({range, kind});
}

Highlighter::HighlightPlan referencePlan(std::u16string_view code, const std::optional<std::u16string>& label) {
  Highlighter::HighlightPlan plan;
  if (code.empty()) return plan;
  plan.utf16Length = static_cast<std::int64_t>(code.size());
  auto language = Highlighter::normalize(label);
  auto strings = all(language == u"python" ? Patterns::pythonString : Patterns::quotedString,
                     Regex::dotMatchesLineSeparators, code);
  std::vector<TextRange> comments;
  for (const auto& comment : Highlighter::commentPatterns(language)) {
    auto found = all(comment.pattern, comment.options, code);
    comments.insert(comments.end(), found.begin(), found.end());
  }
  std::stable_sort(comments.begin(), comments.end(), [](auto& a, auto& b) { return a.location < b.location; });
  std::erase_if(comments, [&](const TextRange& r) { return Highlighter::collides(r, strings); });
  auto xc = Highlighter::merged(comments);
  auto both = strings;
  both.insert(both.end(), comments.begin(), comments.end());
  auto xsc = Highlighter::merged(both);
  auto& spans = plan.spans;
  append(KeywordTables::pattern(language), Kind::keyword, code, xsc, spans);
  append(Patterns::number, Kind::number, code, xsc, spans);
  append(Patterns::type, Kind::type, code, xsc, spans);
  append(Patterns::function, Kind::function, code, xsc, spans);
  append(Patterns::directive, Kind::keyword, code, xc, spans);
  if (language == u"c" || language == u"cpp") append(Patterns::include, Kind::string, code, xc, spans);
  append(Patterns::annotation, Kind::annotation, code, xsc, spans);
  if (language == u"css" || language == u"scss" || language == u"less") {
    append(Patterns::cssSelector, Kind::function, code, xsc, spans, 1);
    append(Patterns::cssProperty, Kind::function, code, xsc, spans, 1);
    append(Patterns::cssNumber, Kind::function, code, xsc, spans);
  }
  for (const auto& range : strings) spans.push_back({range, Kind::string});
  for (const auto& range : comments) spans.push_back({range, Kind::comment});
  return plan;
}

const std::vector<std::u16string> labels = {u"", u"c", u"C++", u"python", u"ruby", u"shell", u"html", u"css",
                                            u"less", u"swift", u"ts"};

TEST(HighlightReferencePlan, GeneratedCodeIsPlannedAsTheEngineWould) {
  std::vector<std::u16string> pieces = {
      u"if", u"int", u"def", u"get", u"x", u"Foo", u"f(", u"(", u")", u"{", u"}", u":", u";", u"0x1F", u"0b1",
      u"3.5", u"10px", u"2em", u"@a", u"#define", u"#include ", u"<a.h>", u"\"", u"'", u"`", u"\\", u"'''",
      u"\"\"\"", u"rb", u"//", u"/*", u"*/", u"<!--", u"-->", u"#", u"-", u"é", u"\u0301", u"\u0663", u"\u00A0"};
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
