// Finds the matches of the number pattern without the regular-expression engine:
//   "\b(?:0x[0-9A-Fa-f]+|0b[01]+|\d+(?:\.\d+)?)\b"
// where \d is a decimal digit of any script. Every code block runs it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace NumberScanner {

std::vector<TextRange> numbers(std::u16string_view code);

// The matches of the style sheet number pattern, which CSS code runs:
//   "(?<![\w-])\d+(?:\.\d+)?(?:%|px|rem|em|vh|vw|vmin|vmax|s|ms|deg)?"
std::vector<TextRange> cssNumbers(std::u16string_view code);

}  // namespace NumberScanner
