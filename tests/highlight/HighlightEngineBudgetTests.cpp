// Realistic code must be highlighted exactly as the unbounded patterns would: the passes left
// to the engine run under a step budget that such code must never exhaust, and the others are
// found by scanners that must agree with the engine on it.
#include <gtest/gtest.h>

#include "RealisticCode.hpp"
#include "highlight/HighlightPasses.hpp"

namespace {

TEST(HighlightEngineBudget, RealisticCodeGetsEveryMatchOfTheUnboundedEngine) {
  for (std::string language : {"cpp", "python", "javascript", "css"}) {
    std::u16string code = RealisticCode::make(language, 1 << 19);
    std::u16string name = Text::fromUTF8(language);
    // Every pass, also those that do not run for the language: more code for each scanner.
    for (const auto& pass : HighlightPasses::all()) {
      std::u16string pattern = pass.patternFor(name);
      SCOPED_TRACE(language + ": " + Text::toUTF8(pattern));
      std::vector<TextRange> unbounded;
      for (const auto& match : Regex(pattern, pass.options).allMatches(code))
        if (match.groups[pass.group].found()) unbounded.push_back(match.groups[pass.group]);
      auto bounded = pass.matches(code, name);
      EXPECT_EQ(bounded.size(), unbounded.size());
      EXPECT_TRUE(bounded == unbounded);
    }
  }
}

}  // namespace
