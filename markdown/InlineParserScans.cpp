#include "markdown/InlineParserScans.hpp"

#include <algorithm>

namespace ExportInlineParser {
namespace {

std::optional<std::size_t> within(std::int32_t found, std::size_t width, std::size_t end) {
  if (found == InlineScans::absent || static_cast<std::size_t>(found) + width > end) return std::nullopt;
  return static_cast<std::size_t>(found);
}

}  // namespace

void InlineScans::buildPositions() {
  if (positionsBuilt_) return;
  positionsBuilt_ = true;
  for (std::size_t i = 0; i < n_; ++i) {
    char16_t k = c_.key(i);
    if (k == u'`')
      backticks_.push_back(static_cast<std::uint32_t>(i));
    else if (k == u'>')
      greaterThan_.push_back(static_cast<std::uint32_t>(i));
    else if (k == u'\uE001')
      placeholderEnds_.push_back(static_cast<std::uint32_t>(i));
  }
}

std::optional<std::size_t> InlineScans::nextBacktick(std::size_t after) const {
  auto it = std::upper_bound(backticks_.begin(), backticks_.end(), after);
  if (it == backticks_.end()) return std::nullopt;
  return *it;
}

std::optional<std::size_t> InlineScans::lastBacktickBefore(std::size_t end) const {
  auto it = std::lower_bound(backticks_.begin(), backticks_.end(), end);
  if (it == backticks_.begin()) return std::nullopt;
  return *(it - 1);
}

// The walk of a search for `delimiter`: a match ends it; a backslash hides the next character;
// a backtick skips to just after the next backtick (a code span is never searched).
InlineScans::Table InlineScans::closerTable(std::u16string_view delimiter) const {
  Table table = this->table();
  table[n_] = table[n_ + 1] = absent;
  std::size_t tick = backticks_.size();  // index of the first backtick after p
  for (std::size_t p = n_; p-- > 0;) {
    while (tick > 0 && backticks_[tick - 1] > p) --tick;
    std::int32_t result;
    if (c_.has(delimiter, p, n_)) {
      result = static_cast<std::int32_t>(p);
    } else if (c_.key(p) == u'\\') {
      result = table[p + 2];
    } else if (c_.key(p) == u'`' && tick < backticks_.size()) {
      result = table[backticks_[tick] + 1];
    } else {
      result = table[p + 1];
    }
    table[p] = result;
  }
  return table;
}

// The same walk within the range, step by step.
InlineScans::Walk InlineScans::walkToCloser(std::u16string_view delimiter, std::size_t start, std::size_t end) const {
  std::size_t steps = 0;
  for (std::size_t p = start; p < end;) {
    if (++steps > walkBudget) return {false, std::nullopt};
    if (c_.has(delimiter, p, end)) return {true, p};
    char16_t k = c_.key(p);
    if (k == u'\\') {
      p += 2;
    } else if (k == u'`') {
      std::size_t q = p + 1;
      for (; q < end && c_.key(q) != u'`'; ++q)
        if (++steps > walkBudget) return {false, std::nullopt};
      p = q < end ? q + 1 : p + 1;
    } else {
      ++p;
    }
  }
  return {true, std::nullopt};
}

std::optional<std::size_t> InlineScans::closer(std::size_t delimiter, std::size_t start, std::size_t end) {
  if (start >= end) return std::nullopt;
  auto& table = closers_[delimiter];
  const std::u16string_view marker = emphasisDelimiters[delimiter].marker;
  if (!table) {
    if (auto walk = walkToCloser(marker, start, end); walk.finished) return walk.found;
    buildPositions();
    table = closerTable(marker);
  }
  const std::size_t width = marker.size();
  // Within the range, the last backtick has no partner, so the range's walk steps past it where
  // the whole array's walk jumps beyond the range; from there both walks agree again.
  auto last = lastBacktickBefore(end);
  bool diverges = last && *last >= start && nextBacktick(*last);
  std::int32_t found = table[start];
  if (!diverges) return within(found, width, end);
  if (found != absent && static_cast<std::size_t>(found) < *last) return static_cast<std::size_t>(found);
  return within(table[*last + 1], width, end);
}

// The walk inside brackets (or parentheses) from just after an opener: an inner opener is
// passed over whole, the first closer at the outer level ends the walk.
InlineScans::Table InlineScans::nestingTable(char16_t open, char16_t close) const {
  Table table = this->table();
  table[n_] = table[n_ + 1] = absent;
  for (std::size_t p = n_; p-- > 0;) {
    char16_t k = c_.key(p);
    std::int32_t result;
    if (k == u'\\') {
      result = table[p + 2];
    } else if (k == close) {
      result = static_cast<std::int32_t>(p);
    } else if (k == open) {
      std::int32_t inner = table[p + 1];
      result = inner == absent ? absent : table[static_cast<std::size_t>(inner) + 1];
    } else {
      result = table[p + 1];
    }
    table[p] = result;
  }
  return table;
}

InlineScans::Walk InlineScans::walkToNestingCloser(char16_t open, char16_t close, std::size_t start,
                                                   std::size_t end) const {
  std::size_t depth = 0, steps = 0;
  for (std::size_t p = start; p < end;) {
    if (++steps > walkBudget) return {false, std::nullopt};
    char16_t k = c_.key(p);
    if (k == u'\\') {
      p += 2;
      continue;
    }
    if (k == close) {
      if (depth == 0) return {true, p};
      --depth;
    } else if (k == open) {
      ++depth;
    }
    ++p;
  }
  return {true, std::nullopt};
}

std::optional<std::size_t> InlineScans::closingBracket(std::size_t open, std::size_t end) {
  if (!brackets_) {
    if (auto walk = walkToNestingCloser(u'[', u']', open + 1, end); walk.finished) return walk.found;
    brackets_ = nestingTable(u'[', u']');
  }
  return within(brackets_[open + 1], 1, end);
}

std::optional<std::size_t> InlineScans::closingParenthesis(std::size_t open, std::size_t end) {
  if (!parentheses_) {
    if (auto walk = walkToNestingCloser(u'(', u')', open + 1, end); walk.finished) return walk.found;
    parentheses_ = nestingTable(u'(', u')');
  }
  return within(parentheses_[open + 1], 1, end);
}

std::optional<std::size_t> InlineScans::next(char16_t key, std::size_t from, std::size_t end) {
  if (!positionsBuilt_) {
    std::size_t p = from + 1;
    for (; p < end && p <= from + walkBudget; ++p)
      if (c_.key(p) == key) return p;
    if (p >= end) return std::nullopt;
    buildPositions();
  }
  const auto& positions = key == u'>' ? greaterThan_ : placeholderEnds_;
  auto it = std::upper_bound(positions.begin(), positions.end(), from);
  if (it == positions.end() || *it >= end) return std::nullopt;
  return *it;
}

void InlineScans::buildRuns() {
  buildPositions();
  runs_ = table();
  runs_[n_] = 0;
  for (std::size_t p = n_; p-- > 0;) runs_[p] = c_.key(p) == u'`' ? runs_[p + 1] + 1 : 0;
  runMaxima_ = table();
  runMaxima_[n_] = runMaxima_[n_ + 1] = 0;
  std::size_t tick = backticks_.size();
  for (std::size_t p = n_; p-- > 0;) {
    while (tick > 0 && backticks_[tick - 1] > p) --tick;
    std::size_t step = p + 1;
    if (c_.key(p) == u'`' && tick < backticks_.size()) step = backticks_[tick] + 1;
    runMaxima_[p] = std::max(runs_[p], runMaxima_[std::min(step, n_)]);
  }
}

std::size_t InlineScans::backtickRun(std::size_t i) {
  if (!runs_) {
    std::size_t k = 0;
    while (i + k < n_ && c_.key(i + k) == u'`' && k <= walkBudget) ++k;
    if (k <= walkBudget) return k;
    buildRuns();
  }
  return static_cast<std::size_t>(runs_[i]);
}

bool InlineScans::mayCloseCodeSpan(std::size_t start, std::size_t length) {
  if (!runs_) buildRuns();
  return start < n_ && static_cast<std::size_t>(runMaxima_[start]) >= length;
}

std::size_t CodeSpanScan::run(std::size_t p) { return std::min(scans_.backtickRun(p), end_ - p); }

// Code-span content is literal, so unlike the other searches these walks give a backslash no
// meaning: in "`\` and `/`" the first span closes at the second backtick.
std::size_t CodeSpanScan::step(std::size_t p) const {
  if (c_.key(p) == u'`') {
    std::size_t q = p + 1;
    while (q < end_ && c_.key(q) != u'`') ++q;  // a walk passes each gap once
    return q < end_ ? q + 1 : p + 1;
  }
  return p + 1;
}

// The search walked directly: none when the budget runs out first.
std::optional<std::optional<std::size_t>> CodeSpanScan::walk(std::size_t start, std::size_t length) {
  std::size_t steps = 0;
  for (std::size_t p = start; p < end_;) {
    if (++steps > InlineScans::walkBudget) return std::nullopt;
    if (run(p) >= length) return std::optional<std::size_t>(p);
    if (c_.key(p) != u'`') {
      ++p;
      continue;
    }
    std::size_t q = p + 1;
    for (; q < end_ && c_.key(q) != u'`'; ++q)
      if (++steps > InlineScans::walkBudget) return std::nullopt;
    p = q < end_ ? q + 1 : p + 1;
  }
  return std::optional<std::size_t>();
}

std::optional<std::size_t> CodeSpanScan::find(std::size_t start, std::size_t length) {
  if (start >= end_) return std::nullopt;
  if (auto walked = walk(start, length)) return *walked;
  if (!scans_.mayCloseCodeSpan(start, length)) return std::nullopt;
  // A range that runs to the end walks as the whole array does: the global answer is exact.
  if (end_ < scans_.size() && maxima_.empty()) {
    maxima_.assign(end_ - begin_ + 2, 0);
    std::size_t nextTick = end_;
    for (std::size_t p = end_; p-- > begin_;) {
      std::size_t step = p + 1;
      if (c_.key(p) == u'`' && nextTick < end_) step = nextTick + 1;
      std::size_t ahead = std::min(step, end_);
      maxima_[p - begin_] = std::max(static_cast<std::int32_t>(run(p)), maxima_[ahead - begin_]);
      if (c_.key(p) == u'`') nextTick = p;
    }
  }
  if (end_ < scans_.size() && static_cast<std::size_t>(maxima_[start - begin_]) < length) return std::nullopt;
  std::size_t p = start;
  while (run(p) < length) p = step(p);
  return p;
}

}  // namespace ExportInlineParser
