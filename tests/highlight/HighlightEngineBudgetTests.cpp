// Realistic code must be highlighted exactly as the unbounded patterns would: the passes left
// to the engine run under a step budget that such code must never exhaust, and the others are
// found by scanners that must agree with the engine on it.
#include <gtest/gtest.h>

#include "RealisticCode.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/PatternMatches.hpp"

namespace {

namespace Patterns = HighlightPatterns;

TEST(HighlightEngineBudget, RealisticCodeGetsEveryMatchOfTheUnboundedEngine) {
  struct Pass {
    std::u16string_view pattern;
    std::uint32_t options;
    std::size_t group;
  };
  const std::vector<Pass> passes = {
      {Patterns::number, 0, 0},          {Patterns::type, 0, 0},
      {Patterns::function, 0, 0},        {Patterns::directive, 0, 0},
      {Patterns::include, 0, 0},         {Patterns::annotation, 0, 0},
      {Patterns::cssSelector, 0, 1},     {Patterns::cssProperty, 0, 1},
      {Patterns::cssNumber, 0, 0},       {Patterns::lineComment, Regex::anchorsMatchLines, 0},
      {Patterns::hashComment, Regex::anchorsMatchLines, 0}};
  for (std::string language : {"cpp", "python", "javascript", "css"}) {
    std::u16string code = RealisticCode::make(language, 1 << 19);
    for (const auto& pass : passes) {
      SCOPED_TRACE(language + ": " + Text::toUTF8(pass.pattern));
      std::vector<TextRange> unbounded;
      for (const auto& match : Regex(pass.pattern, pass.options).allMatches(code))
        if (match.groups[pass.group].found()) unbounded.push_back(match.groups[pass.group]);
      auto bounded = PatternMatches::find(pass.pattern, pass.options, code, pass.group);
      EXPECT_EQ(bounded.size(), unbounded.size());
      EXPECT_TRUE(bounded == unbounded);
    }
  }
}

}  // namespace
