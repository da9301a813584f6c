// The block parser's entry points that other stages share.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

// Lines of the current block level (no line feeds inside) to blocks.
std::vector<ExportBlock> parseBlocks(std::span<const std::u16string_view> lines);

// The same blocks, handed to `take` in document order as each top-level stretch is parsed, with
// the index of the stretch's first line (take may empty the vector), so that a caller which writes
// and drops them never holds the whole document. Neither the lines before that one nor their text
// are read again. The parser uses `lines` as its scratch copy: an entry may be narrowed, but stays
// within its line.
// `paddingBudget` is what is left of the document's budget of table padding cells
// (`MarkdownTableParser::maximumPaddingCells` for a whole document).
void parseBlocks(std::span<std::u16string_view> lines,
                 const std::function<void(std::vector<ExportBlock>& blocks, std::size_t firstLine)>& take,
                 std::size_t paddingBudget);
void parseBlocks(std::span<std::u16string_view> lines,
                 const std::function<void(std::vector<ExportBlock>& blocks, std::size_t firstLine)>& take);

// A chunk of a text made of whole top-level blocks: from `begin`, where a line starts, to
// `end`, where the next chunk's first line starts (the text's end for the last chunk), of
// `lineCount` lines.
struct BlockChunk {
  std::size_t begin = 0, end = 0, lineCount = 0;
};

// The text cut into chunks of whole top-level blocks, each at least `length` units long but
// the last, by the block parser's own walk over the top-level blocks (which builds no block), so
// that each can be parsed on its own.
std::vector<BlockChunk> blockChunks(std::u16string_view text, std::size_t length);

// The blocks of one chunk of the text, parsed on their own from a whole padding budget.
struct ChunkBlocks {
  std::vector<ExportBlock> blocks;
  std::vector<std::size_t> ends;  // where the blocks of each step of `parseBlocks` end
  std::size_t paddingSpent = 0;   // table padding cells, of `MarkdownTableParser::maximumPaddingCells`
  // The last block ended where the chunk ends. The parse sees the chunk's lines and the line
  // after them, as the whole document's parse sees them: when the last block ends elsewhere,
  // the chunk was no chunk of whole blocks, and its blocks are not the document's.
  bool whole = false;
};
ChunkBlocks parseChunk(std::u16string_view text, const BlockChunk& chunk);

// The text's lines, split at "\n": the lines the block parser reads, and those that
// `fencedCodeLines` answers for, index by index.
std::vector<std::u16string_view> splitLines(std::u16string_view text);

// For each line of the text (split at "\n"), whether the block parser reads it as a line of
// fenced code (opening, content or closing), at any depth of quotes and list items. The stages
// before the block parser leave exactly these lines untouched.
std::vector<bool> fencedCodeLines(std::u16string_view text);

// Whether a raw line would open a block other than a paragraph or a table.
bool startsNewBlock(std::u16string_view line);

// Whether the whole line is one image: (alt, source).
std::optional<std::pair<std::u16string, std::u16string>> standaloneImage(std::u16string_view line);

// Removes HTML comments outside fenced code.
std::u16string strippingHTMLComments(std::u16string_view text);

// Turns the supported HTML and extension syntax into Markdown. `passed`, when given, is told where
// each line begins as the lines before it are done with, so that a caller who owns the text may
// give their memory back while the output grows.
std::u16string resolvingExtensions(std::u16string_view text,
                                   const std::function<void(const char16_t*)>& passed = nullptr);

}  // namespace ExportMarkdownParser
