// Finds the matches of the identifier patterns without the regular-expression engine, in one
// pass over the code:
//   functionNames: "\b[A-Za-z_][A-Za-z0-9_]*(?=\s*\()"
//   typeNames:     "\b[A-Z][A-Za-z0-9_]*\b"
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace IdentifierScanner {

std::vector<TextRange> functionNames(std::u16string_view code);
std::vector<TextRange> typeNames(std::u16string_view code);

}  // namespace IdentifierScanner
