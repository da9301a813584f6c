// Running the extension patterns through the engine only where a match can start.
//
// Each caller finds, with an exact cheap test, the positions where its pattern can begin, and asks
// the engine about those positions alone, on one matcher kept from text to text. Matches taken
// left to right from such positions are the ones a search over the whole text finds.
//
// A backtracking engine that looks for a closer from every opener is quadratic when the closer
// never comes; once a closer search has failed from one position it fails from every later one,
// so the searches for closers below remember where they ended.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Regex.hpp"

namespace ExtensionResolutionMatching {

// A last guard for the engine: a search that runs this long ends as if nothing matched.
constexpr std::int32_t searchTimeLimit = 2000;

// What a hand-written test says about a match at one position: it answers only where it agrees
// with the engine for certain, and leaves the rest to the engine. Compiling the first pattern of a
// process costs more than previewing a small document, so a document the tests answer for never
// compiles one.
enum class Answer { no, yes, engine };

// The groups of a match found by a hand-written test, group 0 the whole match.
using Groups = std::array<TextRange, 3>;

// A test of the pattern at `start` whose match must end by `limit`; on `yes` it fills `groups`.
using Shortcut = Answer (*)(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups);

// One case-insensitive pattern on its own matcher, made on first use and kept.
class Pattern {
 public:
  // The source is kept as a view: the patterns are literals.
  explicit Pattern(std::u16string_view source, Shortcut shortcut = nullptr);
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;
  ~Pattern();

  // Later searches read `text`, which must stay in place while they run. When it lies inside
  // `around`, the engine is handed all of `around` once for every text inside it: handing it each
  // text anew costs about as much as a search.
  void setText(std::u16string_view text, std::u16string_view around = {});
  // A match beginning exactly at `start` and ending by `limit`.
  bool matchesAt(std::size_t start, std::size_t limit);
  // The first match beginning at or after `start` and ending by `limit`.
  bool find(std::size_t start, std::size_t limit);

  // Of the last successful search, in positions of the text; a group that took no part is empty.
  TextRange range(int group = 0) const;
  std::u16string_view group(int group) const;

  // Makes `groups` the last successful search's, for a match found without the engine.
  void found(const Groups& groups);

 private:
  bool prepared();

  std::u16string_view source_;
  Shortcut shortcut_;
  Groups shortcutGroups_;
  bool lastFromShortcut_ = false;
  std::u16string_view text_;
  std::u16string_view input_;  // what the engine reads; text_ begins `offset_` into it
  std::size_t offset_ = 0;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  icu::UnicodeString engineInput_;
  bool inputChanged_ = true;
};

// "opener(.*?)closer" with literal opener and closer, where the engine's "." stops at line
// terminators: the engine runs from an opening only when a closer follows it in its line piece,
// and only where the literals are not plain ASCII.
class EnclosedPattern {
 public:
  EnclosedPattern(std::u16string_view source, std::u16string_view closer)
      : pattern_(source), closer_(closer), opener_(source.substr(0, source.find(u"(.*?)"))), closerText_(closer) {}

  void setText(std::u16string_view text, std::u16string_view around = {});
  bool matchesAt(std::size_t start);
  const Pattern& match() const { return pattern_; }

 private:
  static constexpr std::size_t unknown = static_cast<std::size_t>(-1);

  std::size_t pieceEnd(std::size_t start);
  bool closerFollows(std::size_t start);
  Answer closerAt(std::size_t from, std::size_t end, std::size_t& at) const;

  Pattern pattern_, closer_;
  std::u16string_view opener_, closerText_;
  bool closerByEngine_ = false;  // whether the remembered closer search was the engine's
  std::u16string_view text_;
  std::size_t pieceFrom_ = unknown, pieceEnd_ = unknown;  // no line terminator between them
  std::size_t closerFrom_ = unknown;  // where the last closer search in the piece began
  std::size_t closerAt_ = unknown;    // the first closer from there; unknown when none
};

// A table of ASCII characters, for scans that skip every other character at one look-up each.
template <std::size_t size>
constexpr std::array<bool, 128> asciiTable(const char (&characters)[size]) {
  std::array<bool, 128> table{};
  for (std::size_t k = 0; k + 1 < size; ++k) table[static_cast<unsigned char>(characters[k]) & 0x7F] = true;
  return table;
}

// Whether a lowercase ASCII `literal` can match at `at` under the engine's case folding: ASCII
// compares without case, and any other character might fold into part of the literal.
bool mayMatchLiteral(std::u16string_view text, std::size_t at, std::u16string_view literal);

// Whether a lowercase ASCII `literal` matches at `at` under the engine's case folding, ending by
// `limit`; `engine` where a character other than ASCII meets it.
Answer literalAt(std::u16string_view text, std::size_t at, std::u16string_view literal,
                 std::size_t limit = static_cast<std::size_t>(-1));

// The engine's "\s" (the White_Space property), for one code unit: no supplementary character has it.
bool isEngineSpace(char16_t unit);

}  // namespace ExtensionResolutionMatching
