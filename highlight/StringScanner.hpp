// Finds the string literals of a code block without the regular-expression engine.
//
// Equivalent, match for match, to the engine's left-to-right scan with
//   (?s)(?:"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*'|`(?:\\.|[^`\\])*`)
// and, for Python,
//   (?s)(?:[rubfRUBF]*"""[\s\S]*?"""|[rubfRUBF]*'''[\s\S]*?'''|"(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')
// The engine needs stack for every character of a literal and rescans to the end of the code
// from every unclosed quote; this scanner is linear and needs no stack.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace StringScanner {

std::vector<TextRange> quotedStrings(std::u16string_view code);
std::vector<TextRange> pythonStrings(std::u16string_view code);

}  // namespace StringScanner
