#include "markdown/MarkdownTableParser.hpp"

#include <algorithm>

#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace MarkdownTableParser {
namespace {

// The ASCII unit at i is a character of its own: no mark on it, no prefix before it.
bool isWhole(std::u16string_view text, std::size_t i) { return Graphemes::isWholeCharacters(text, i, 1); }

bool isBackslash(std::u16string_view text, std::size_t i) { return text[i] == u'\\' && isWhole(text, i); }
bool isPipe(std::u16string_view text, std::size_t i) { return text[i] == u'|' && isWhole(text, i); }

// A delimiter row holds nothing but pipes, colons, dashes and whitespace; this cheap test spares
// the full cell scan of the line above for almost every line of a document.
bool mayBeDelimiterRow(std::u16string_view line) {
  for (char16_t c : line) {
    if (c < 0x80 ? std::u16string_view(u"|:- \t").find(c) == std::u16string_view::npos : !Text::isWhitespace(c)) {
      return false;
    }
  }
  return true;
}

std::optional<MarkdownTableAlignment> alignment(std::u16string_view cell) {
  std::u16string_view c = Text::trimmed(cell);
  const bool left = Graphemes::hasPrefix(c, u":");
  const bool right = Graphemes::hasSuffix(c, u":");
  const std::size_t first = c.find_first_not_of(u':');
  if (first == std::u16string_view::npos) return std::nullopt;
  std::u16string_view core = c.substr(first, c.find_last_not_of(u':') + 1 - first);
  if (core.size() < 3 || core.find_first_not_of(u'-') != std::u16string_view::npos) return std::nullopt;
  if (left && right) return MarkdownTableAlignment::center;
  if (left) return MarkdownTableAlignment::left;
  if (right) return MarkdownTableAlignment::right;
  return MarkdownTableAlignment::none;
}

}  // namespace

bool isEscapedCharacter(std::size_t position, std::u16string_view text) {
  std::size_t backslashes = 0;
  while (position > backslashes && isBackslash(text, position - backslashes - 1)) ++backslashes;
  return backslashes % 2 == 1;
}

bool containsUnescapedPipe(std::u16string_view text) {
  if (!UnitSearch::contains<u'|'>(text)) return false;  // most lines of a document
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isBackslash(text, i)) {
      ++backslashes;
      continue;
    }
    if (backslashes % 2 == 0 && isPipe(text, i)) return true;
    backslashes = 0;
  }
  return false;
}

namespace {

// The text between the outer pipes of a row, or nothing when the line is no row.
std::optional<std::u16string_view> rowText(std::u16string_view line) {
  std::u16string_view t = Text::trimmed(line);
  if (!containsUnescapedPipe(t)) return std::nullopt;
  if (Graphemes::hasPrefix(t, u"|")) t.remove_prefix(1);
  if (Graphemes::hasSuffix(t, u"|") && !isEscapedCharacter(t.size() - 1, t)) t.remove_suffix(1);
  return t;
}

// Visits the row's text: `text` for plain stretches and escaped characters, `endCell` at each
// separating pipe.
template <class Piece, class EndCell>
void scanRow(std::u16string_view t, Piece text, EndCell endCell) {
  std::size_t i = 0;
  while (i < t.size()) {
    const std::size_t special = UnitSearch::find<u'\\', u'|'>(t, i);
    if (special > i) text(t.substr(i, special - i));
    i = special;
    if (i == t.size()) break;
    if (isBackslash(t, i) && i + 1 < t.size() && (isBackslash(t, i + 1) || isPipe(t, i + 1))) {
      text(t.substr(i + 1, 1));
      i += 2;
    } else if (isPipe(t, i)) {
      endCell();
      ++i;
    } else {
      text(t.substr(i++, 1));
    }
  }
}

// The number of cells, without building them: deep quotes offer the same long lines once per level.
std::size_t cellCount(std::u16string_view t) {
  std::size_t count = 1;
  scanRow(
      t, [](std::u16string_view) {}, [&] { ++count; });
  return count;
}

std::vector<std::u16string> cellsOf(std::u16string_view t) {
  std::vector<std::u16string> result;
  std::u16string cell;
  scanRow(
      t, [&](std::u16string_view piece) { cell += piece; },
      [&] {
        result.emplace_back(Text::trimmed(cell));
        cell.clear();
      });
  result.emplace_back(Text::trimmed(cell));
  return result;
}

// The alignments of a row that passed mayBeDelimiterRow: it holds no backslash, so its cells are
// the plain stretches between pipes and need not be built; the first bad cell ends the work.
std::optional<std::vector<MarkdownTableAlignment>> delimiterAlignments(std::u16string_view t) {
  std::vector<MarkdownTableAlignment> result;
  for (std::size_t start = 0;;) {
    const std::size_t pipe = UnitSearch::find<u'|'>(t, start);
    auto a = alignment(t.substr(start, pipe - start));
    if (!a) return std::nullopt;
    result.push_back(*a);
    if (pipe == t.size()) return result;
    start = pipe + 1;
  }
}

}  // namespace

std::optional<std::vector<std::u16string>> cells(std::u16string_view line) {
  auto t = rowText(line);
  if (!t) return std::nullopt;
  return cellsOf(*t);
}

std::optional<std::vector<MarkdownTableAlignment>> alignments(const std::vector<std::u16string>& cells) {
  std::vector<MarkdownTableAlignment> result;
  result.reserve(cells.size());
  for (const auto& cell : cells) {
    auto a = alignment(cell);
    if (!a) return std::nullopt;
    result.push_back(*a);
  }
  return result;
}

std::vector<std::u16string> normalized(std::vector<std::u16string> cells, std::size_t count) {
  for (auto& cell : cells) {
    if (cell.find_first_of(u"\r\n\t") == std::u16string::npos) continue;
    cell = Text::replacingOccurrences(cell, u"\r\n", u" ");
    std::replace_if(
        cell.begin(), cell.end(), [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; }, u' ');
  }
  const std::size_t padded = std::min(count, maximumPaddedColumns);
  if (cells.size() < padded) cells.resize(padded);
  return cells;
}

std::optional<MarkdownTableLines> parseTableLines(std::span<const std::u16string_view> lines) {
  std::size_t budget = maximumPaddingCells;
  return parseTableLines(lines, budget);
}

namespace {

struct TableHead {
  std::u16string_view headerText;
  std::vector<MarkdownTableAlignment> alignments;
};

// The header and delimiter rows, when lines[0] and lines[1] begin a table.
std::optional<TableHead> tableHead(std::span<const std::u16string_view> lines) {
  if (lines.size() < 2 || !mayBeDelimiterRow(lines[1])) return std::nullopt;
  auto headerText = rowText(lines[0]);
  auto delimiterText = rowText(lines[1]);
  if (!headerText || !delimiterText) return std::nullopt;
  const std::size_t columnCount = cellCount(*headerText);
  if (columnCount < 2 || cellCount(*delimiterText) != columnCount) return std::nullopt;
  auto aligned = delimiterAlignments(*delimiterText);
  if (!aligned) return std::nullopt;
  return TableHead{*headerText, std::move(*aligned)};
}

}  // namespace

std::optional<std::size_t> tableLineCount(std::span<const std::u16string_view> lines) {
  if (!tableHead(lines)) return std::nullopt;
  std::size_t j = 2;
  while (j < lines.size() && rowText(lines[j])) ++j;
  return j;
}

std::optional<MarkdownTableLines> parseTableLines(std::span<const std::u16string_view> lines, std::size_t& budget) {
  auto head = tableHead(lines);
  if (!head) return std::nullopt;
  auto aligned = std::move(head->alignments);
  auto header = cellsOf(head->headerText);

  MarkdownTableLines table;
  std::size_t columns = header.size();
  std::size_t j = 2;
  for (; j < lines.size(); ++j) {
    auto row = cells(lines[j]);
    if (!row) break;
    columns = std::max(columns, row->size());
    table.rows.push_back(std::move(*row));
  }
  table.consumedLineCount = static_cast<std::int64_t>(j);
  table.headers = normalized(std::move(header), columns);
  table.alignments = std::move(aligned);
  const std::size_t alignedColumns = std::max(table.alignments.size(), std::min(columns, maximumPaddedColumns));
  table.alignments.resize(alignedColumns, MarkdownTableAlignment::none);
  const std::size_t width = std::min(columns, maximumPaddedColumns);
  for (auto& row : table.rows) {
    const std::size_t missing = width > row.size() ? width - row.size() : 0;
    const bool padded = missing <= budget;
    if (padded) budget -= missing;
    // The width is read before the row is moved into the call.
    const std::size_t cells = padded ? columns : row.size();
    row = normalized(std::move(row), cells);
  }
  return table;
}

}  // namespace MarkdownTableParser
