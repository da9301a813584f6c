// Inline text to styled runs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markdown/ExportDocument.hpp"

namespace ExportInlineParser {

ExportRuns parse(std::u16string_view text);

// Cleans the raw text between a link's parentheses into its destination.
std::u16string destination(std::u16string_view raw);

// Replaces every math expression by a placeholder (U+E000, index digits, U+E001) and
// returns the rewritten text with the table of LaTeX sources.
std::pair<std::u16string, std::vector<std::u16string>> extractingMath(std::u16string_view text);

}  // namespace ExportInlineParser
