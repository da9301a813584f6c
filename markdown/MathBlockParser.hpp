// Display math between "$$" or "\[" ... "\]" lines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ExportMarkdownParser {

// The source of the math block that opens at `from`, and the index of the first line after it.
std::pair<std::u16string, std::size_t> parseMathBlock(std::span<const std::u16string_view> lines,
                                                      std::size_t from);

}  // namespace ExportMarkdownParser
