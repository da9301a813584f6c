// Answers to every closing search of the inline parser, each computed once per character array.
//
// The searches are deterministic walks from their start, so one right-to-left pass answers them
// from every position at once. A nested construct searches only its own characters; the walk over
// those agrees with the walk over the whole array except at the last backtick of the range, which
// `closer` accounts for, so the tables serve every nesting level without being rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "markdown/InlineParserCharacters.hpp"

namespace ExportInlineParser {

// Searches are asked within a range of the array: positions from a start up to `end`.
class InlineScans {
 public:
  static constexpr std::int32_t absent = -1;
  // The emphasis delimiters in the order in which they are tried.
  static constexpr std::array<std::u16string_view, 7> delimiters{u"***", u"**", u"__", u"~~",
                                                                 u"==", u"*", u"_"};

  explicit InlineScans(const InlineCharacters& characters);

  // The closing emphasis delimiter (an index into `delimiters`) from `start` within `end`.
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

  std::vector<std::uint32_t> backticks_;  // positions of every backtick, ascending
  std::vector<std::uint32_t> greaterThan_, placeholderEnds_;  // likewise for ">" and U+E001
  bool sparseBuilt_ = false;
  std::array<Table, delimiters.size()> closers_;
  Table brackets_, parentheses_;
  Table runs_, runMaxima_;

  Table table() const { return std::make_unique_for_overwrite<std::int32_t[]>(n_ + 2); }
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
};

}  // namespace ExportInlineParser
