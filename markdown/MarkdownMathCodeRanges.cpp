// Where math delimiters mean nothing: fenced blocks and inline code spans.
#include <algorithm>

#include "markdown/MarkdownMathParser.hpp"
#include "platform/Graphemes.hpp"
#include "platform/UnitSearch.hpp"

namespace MarkdownMathParser {
namespace {

struct Line {
  std::size_t start, contentEnd, end;  // end includes the terminator
};

// Calls `visit` with each line in order, without collecting them.
template <class Visit>
void forEachLine(std::u16string_view text, Visit visit) {
  std::size_t start = 0, i = 0;
  const std::size_t n = text.size();
  while ((i = UnitSearch::find<u'\n', u'\r', u'\u2028', u'\u2029'>(text, i)) < n) {
    std::size_t contentEnd = i;
    i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
    visit(Line{start, contentEnd, i});
    start = i;
  }
  if (start < n) visit(Line{start, n, n});
}

struct FenceMark {
  char16_t character;
  std::size_t length;
};

// A line whose first non-blank characters are three or more backticks or tildes (any indentation).
std::optional<FenceMark> fenceLike(std::u16string_view text, const Line& line) {
  std::size_t p = line.start;
  while (p < line.contentEnd && (text[p] == u' ' || text[p] == u'\t')) ++p;
  if (p == line.contentEnd || (text[p] != u'`' && text[p] != u'~')) return std::nullopt;
  char16_t c = text[p];
  std::size_t q = p;
  while (q < line.contentEnd && text[q] == c) ++q;
  std::size_t run = q - p;
  // A mark that combines with the last one makes that one a different character.
  if (q < line.contentEnd && !Graphemes::isBoundary(text, q)) --run;
  if (run < 3) return std::nullopt;
  return FenceMark{c, run};
}

bool oddBackslashesBefore(std::u16string_view text, std::size_t i) {
  std::size_t count = 0;
  while (i > count && text[i - count - 1] == u'\\') ++count;
  return count % 2 == 1;
}

struct Run {
  std::size_t start, end;
  std::size_t longestAfter;  // the longest of the line's runs after this one
  std::size_t length() const { return end - start; }
};

// Appends the line's code spans to `ranges`; the backtick runs are kept in a per-thread array,
// so that a document's many lines allocate nothing of their own.
void appendInlineCodeRanges(std::u16string_view text, std::size_t start, std::size_t end,
                            std::vector<TextRange>& ranges) {
  constexpr std::size_t keptCapacity = 4096;  // a hostile line's array is not kept
  thread_local std::vector<Run> runs;
  runs.clear();
  if (runs.capacity() > keptCapacity) runs.shrink_to_fit();
  std::u16string_view line = text.substr(0, end);
  for (std::size_t i = start; (i = UnitSearch::find<u'`'>(line, i)) < end;) {
    std::size_t j = i;
    while (j < end && text[j] == u'`') ++j;
    runs.push_back({i, j, 0});
    i = j;
  }
  if (runs.size() < 2) return;  // a span needs an opening and a closing run
  // A closer search that fails from one run fails from every later position, so the longest
  // run still ahead answers it at once; a search that succeeds is skipped over afterwards.
  for (std::size_t t = runs.size() - 1; t-- > 0;)
    runs[t].longestAfter = std::max(runs[t + 1].longestAfter, runs[t + 1].length());

  std::size_t t = 0;
  std::size_t pos = runs[0].start;
  while (t < runs.size()) {
    if (pos >= runs[t].end) {
      if (++t < runs.size()) pos = runs[t].start;
      continue;
    }
    if (pos == runs[t].start && oddBackslashesBefore(text, pos)) {
      ++pos;
      continue;
    }
    std::size_t k = runs[t].end - pos;
    if (runs[t].longestAfter < k) {
      pos = runs[t].end;
      continue;
    }
    std::size_t u = t + 1;
    while (runs[u].length() < k) ++u;
    ranges.push_back({pos, runs[u].start + k - pos});
    pos = runs[u].start + k;
    t = u;
  }
}

}  // namespace

std::vector<TextRange> inlineCodeRanges(std::u16string_view text, std::size_t start, std::size_t end) {
  std::vector<TextRange> ranges;
  appendInlineCodeRanges(text, start, end, ranges);
  return ranges;
}

std::vector<TextRange> codeRanges(std::u16string_view text) {
  // Fences and code spans are made of backticks and tildes: most texts have neither.
  if (!UnitSearch::contains<u'`', u'~'>(text)) return {};
  std::vector<TextRange> ranges;
  std::optional<FenceMark> open;
  std::size_t openStart = 0;
  forEachLine(text, [&](const Line& line) {
    auto mark = fenceLike(text, line);
    if (!open) {
      if (mark) {
        open = mark;
        openStart = line.start;
      } else {
        appendInlineCodeRanges(text, line.start, line.contentEnd, ranges);
      }
    } else if (mark && mark->character == open->character && mark->length >= open->length) {
      ranges.push_back({openStart, line.end - openStart});
      open.reset();
    }
  });
  if (open) ranges.push_back({openStart, text.size() - openStart});
  return ranges;
}

std::vector<TextRange> normalizedRanges(std::vector<TextRange> ranges) {
  std::erase_if(ranges, [](const TextRange& r) { return !r.found() || r.length == 0; });
  auto earlier = [](const TextRange& a, const TextRange& b) { return a.location < b.location; };
  if (!std::is_sorted(ranges.begin(), ranges.end(), earlier)) std::stable_sort(ranges.begin(), ranges.end(), earlier);
  std::vector<TextRange> kept;
  for (const TextRange& r : ranges) {
    if (!kept.empty() && kept.back().end() >= r.location) {
      std::size_t end = std::max(kept.back().end(), r.end());
      kept.back().length = end - kept.back().location;
    } else {
      kept.push_back(r);
    }
  }
  return kept;
}

}  // namespace MarkdownMathParser
