// Paragraph lines to paragraphs and the standalone images between them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

std::vector<ExportBlock> paragraphBlocks(std::span<const std::u16string_view> lines);

}  // namespace ExportMarkdownParser
