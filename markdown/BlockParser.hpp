// Internal entry of the block parser that carries the nesting depth of quotes and lists.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

// Quotes and lists nest at most this deep; deeper markers stay paragraph text. Besides sparing
// the stack, the bound keeps hostile nesting linear: a line is looked at once per level.
inline constexpr int maximumNestingDepth = 32;

std::vector<ExportBlock> parseBlocks(std::span<const std::u16string_view> lines, int depth);

}  // namespace ExportMarkdownParser
