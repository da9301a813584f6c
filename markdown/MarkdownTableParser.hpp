// Pipe tables: row cells with escapes, delimiter rows, and the widening of rows to one width.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/ExportDocument.hpp"

struct MarkdownTableLines {
  std::vector<std::u16string> headers;
  std::vector<MarkdownTableAlignment> alignments;
  std::vector<std::vector<std::u16string>> rows;
  std::int64_t consumedLineCount = 0;
  bool operator==(const MarkdownTableLines&) const = default;
};

namespace MarkdownTableParser {

// Rows are padded with empty cells up to this many columns at most, so that one wide row cannot
// multiply every other row of the table; cells that a row really has are always kept.
inline constexpr std::size_t maximumPaddedColumns = 128;

// Padding cells that the body rows of a whole document may add in all (the page writer spends
// the same budget). Short rows cost two bytes of input each, so without a budget a few MB of them
// padded to even 100 columns make hundreds of millions of cells; a budget per table would still
// let many small tables multiply the page. Rows beyond the budget keep just their own cells,
// which the page writes the same way.
inline constexpr std::size_t maximumPaddingCells = 1 << 16;

// The table that starts at lines[0]; padding spends `paddingBudget`, the document's remaining one.
std::optional<MarkdownTableLines> parseTableLines(std::span<const std::u16string_view> lines,
                                                  std::size_t& paddingBudget);
// The lines parseTableLines would consume, without building the table.
std::optional<std::size_t> tableLineCount(std::span<const std::u16string_view> lines);
// A table on its own, with a whole budget.
std::optional<MarkdownTableLines> parseTableLines(std::span<const std::u16string_view> lines);

std::optional<std::vector<std::u16string>> cells(std::u16string_view line);

std::optional<std::vector<MarkdownTableAlignment>> alignments(const std::vector<std::u16string>& cells);

// Line controls and tabs become spaces; the row is padded to min(count, maximumPaddedColumns).
std::vector<std::u16string> normalized(std::vector<std::u16string> cells, std::size_t count);

// Whether the character at UTF-16 offset `position` follows an odd run of backslashes.
bool isEscapedCharacter(std::size_t position, std::u16string_view text);

bool containsUnescapedPipe(std::u16string_view text);

}  // namespace MarkdownTableParser
