// Finds the matches of "\b[A-Za-z_][A-Za-z0-9_]*(?=\s*\()" (names before a parenthesis)
// without the regular-expression engine, in one pass over the code.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace FunctionScanner {

std::vector<TextRange> matches(std::u16string_view code);

}  // namespace FunctionScanner
