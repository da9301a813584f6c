// Answers to every closing search of the inline parser, each computed once per character array.
//
// The searches are deterministic walks from their start. Most end within a few characters, so
// a search first walks directly, within a budget of steps; the first one that runs out of budget
// builds a table, one right-to-left pass that answers the search from every position at once.
// Each search thus costs at most the budget or a table lookup, and the work stays linear. A nested construct searches
// only its own characters; the walk over those agrees with the walk over the whole array except at the last backtick of
// the range, which `closer` accounts for, so the tables serve every nesting level without being rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "markdown/EmphasisDelimiters.hpp"
#include "markdown/InlineParserCharacters.hpp"

namespace ExportInlineParser {

// Searches are asked within a range of the array: positions from a start up to `end`.
class InlineScans {
 public:
  static constexpr std::int32_t absent = -1;
  // Steps a direct walk may take before the search's table is built.
  static constexpr std::size_t walkBudget = 64;

  explicit InlineScans(const InlineCharacters& characters) : c_(characters), n_(characters.size()) {}

  // The closing emphasis delimiter (an index into `emphasisDelimiters`) from `start` within `end`.
  std::optional<std::size_t> closer(std::size_t delimiter, std::size_t start, std::size_t end);
  // The "]" that closes the "[" at `open`, and the ")" that closes the "(" at `open`.
  std::optional<std::size_t> closingBracket(std::size_t open, std::size_t end);
  std::optional<std::size_t> closingParenthesis(std::size_t open, std::size_t end);
  // The first character equal to `key` after `from` (">" and the placeholder end).
  std::optional<std::size_t> next(char16_t key, std::size_t from, std::size_t end);

  // Backtick runs: the number of consecutive backticks from i (not bounded by any range).
  std::size_t backtickRun(std::size_t i);
  // Whether a code-span search over the whole array from `start` can find a run of `length`.
  bool mayCloseCodeSpan(std::size_t start, std::size_t length);
  std::size_t size() const { return n_; }

 private:
  const InlineCharacters& c_;
  std::size_t n_;
  // One entry per position (and two past the end), every entry written by its builder.
  using Table = std::unique_ptr<std::int32_t[]>;

  // Positions of every backtick, ">" and U+E001, ascending; collected on first use.
  std::vector<std::uint32_t> backticks_, greaterThan_, placeholderEnds_;
  bool positionsBuilt_ = false;
  std::array<Table, emphasisDelimiters.size()> closers_;
  Table brackets_, parentheses_;
  Table runs_, runMaxima_;

  Table table() const { return std::make_unique_for_overwrite<std::int32_t[]>(n_ + 2); }
  void buildPositions();
  // A direct walk's answer: `finished` false when the budget ran out first.
  struct Walk {
    bool finished;
    std::optional<std::size_t> found;
  };
  Walk walkToCloser(std::u16string_view delimiter, std::size_t start, std::size_t end) const;
  Walk walkToNestingCloser(char16_t open, char16_t close, std::size_t start, std::size_t end) const;
  std::optional<std::size_t> nextBacktick(std::size_t after) const;
  std::optional<std::size_t> lastBacktickBefore(std::size_t end) const;
  Table closerTable(std::u16string_view delimiter) const;
  Table nestingTable(char16_t open, char16_t close) const;
  void buildRuns();
};

// Code-span searches within one range: the walk of a multi-backtick search pairs single
// backticks with the next one, so it is answered from a table of the largest run still ahead.
class CodeSpanScan {
 public:
  CodeSpanScan(const InlineCharacters& characters, InlineScans& scans, std::size_t begin, std::size_t end)
      : c_(characters), scans_(scans), begin_(begin), end_(end) {}
  // The start of the closing run of `length` backticks, searching from `start`.
  std::optional<std::size_t> find(std::size_t start, std::size_t length);

 private:
  const InlineCharacters& c_;
  InlineScans& scans_;
  std::size_t begin_, end_;
  std::vector<std::int32_t> maxima_;  // built on the first search that needs it

  std::size_t step(std::size_t p) const;
  std::size_t run(std::size_t p);
  std::optional<std::optional<std::size_t>> walk(std::size_t start, std::size_t length);
};

}  // namespace ExportInlineParser
