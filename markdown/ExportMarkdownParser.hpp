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
void parseBlocks(std::span<std::u16string_view> lines,
                 const std::function<void(std::vector<ExportBlock>& blocks, std::size_t firstLine)>& take);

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
