// Internal entry of the block parser that carries the nesting depth of quotes and lists.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

// Quotes and lists nest at most this deep; deeper markers stay paragraph text. Besides sparing
// the stack, the bound keeps hostile nesting linear: a line is looked at once per level.
inline constexpr int maximumNestingDepth = 16;

// Where the parse is: how deep quotes and lists nest around these lines, and what is left of the
// document's budget of table padding cells (one budget for the whole document, so that many small
// tables cannot each pad their short rows in full).
struct FencedLines;

struct BlockLevel {
  int depth;
  std::size_t& tablePaddingBudget;
  // When present, the parse only finds the lines of fenced code, at every depth, and builds no
  // text of any block.
  FencedLines* fencedLines = nullptr;
  BlockLevel deeper() const { return {depth + 1, tablePaddingBudget, fencedLines}; }
};

// The document's lines that fences consume (opening, content and closing lines). Every level's
// lines are a stretch of the document's own array of lines, one for one, so a line's place in
// that array is its line number in the document.
struct FencedLines {
  const std::u16string_view* firstLine;
  std::vector<bool> fenced;
};

// The lines are this level's own copy of the views: a quote or a list item rewrites the lines it
// has consumed in place (markers and indentation removed) and hands them to the next level, so
// nesting allocates no lines per level.
std::vector<ExportBlock> parseBlocks(std::span<std::u16string_view> lines, BlockLevel level);

}  // namespace ExportMarkdownParser
