// Finds the matches of the patterns that begin with multi-line "^\s*" without the
// regular-expression engine. The engine retries "\s*" from every line start, so blank lines
// cost it time quadratic in their number; these scanners remember where the white space
// ends and are linear.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace LineStartScanner {

// "(?m)^\s*#[A-Za-z_][A-Za-z0-9_]*", whole matches.
std::vector<TextRange> directives(std::u16string_view code);
// "(?m)^\s*([^@{}\n][^{}\n]*?)(?=\s*\{)", the ranges of group 1.
std::vector<TextRange> cssSelectors(std::u16string_view code);
// "(?m)^\s*([A-Za-z_-][A-Za-z0-9_-]*)(?=\s*:)", the ranges of group 1.
std::vector<TextRange> cssProperties(std::u16string_view code);

}  // namespace LineStartScanner
