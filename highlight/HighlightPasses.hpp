// The highlighter's passes as one table: what each finds, where it runs, what it must not
// overlap and how its matches are found. The planner and the tests that check it against the
// engine read the same table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/ScannedCode.hpp"
#include "highlight/VelkDarkSyntaxHighlighter.hpp"

// The languages (normalized names) a pass runs for: the named ones, or all but the named ones.
struct HighlightLanguages {
  std::array<std::u16string_view, 5> names{};
  bool allBut = false;

  constexpr bool contains(std::u16string_view language) const {
    bool named = false;
    for (auto name : names) named = named || (!name.empty() && name == language);
    return named != allBut;
  }
};

struct HighlightPass {
  // Strings shield everything after them, comments (those not inside a string) shield the
  // tokens; a token pass's match that overlaps its shield is dropped.
  enum class Excluding { nothing, strings, comments, stringsAndComments };
  using Kind = VelkDarkSyntaxHighlighter::Kind;
  using Scanner = std::vector<TextRange> (*)(const ScannedCode& code);

  Kind kind;
  // `languageKeywords` stands for the keyword pattern of the language being highlighted.
  std::u16string_view pattern;
  std::uint32_t options;
  std::size_t group;  // the capture group whose range is the match
  Excluding excluding;
  HighlightLanguages languages;
  // Finds exactly the engine's matches of the pattern in one linear pass; none leaves the
  // pattern to the engine, within its step budget.
  Scanner scanner;

  static constexpr std::u16string_view languageKeywords = u"";

  // The pattern the engine runs for `language`.
  std::u16string patternFor(std::u16string_view language) const;
  // The scanner's matches, or the engine's within its budget.
  std::vector<TextRange> matches(const ScannedCode& code) const;
  std::vector<TextRange> matches(std::u16string_view code, std::u16string_view language) const {
    return matches(ScannedCode(code, language));
  }
};

namespace HighlightPasses {

// In the order they run: the strings, the comments, then the tokens. On equal locations the
// span of an earlier token pass wins; strings and comments are planned after the tokens.
std::span<const HighlightPass> all();

}  // namespace HighlightPasses
