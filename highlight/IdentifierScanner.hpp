// Finds the matches of the identifier patterns without the regular-expression engine, in one
// pass over the code:
//   keywords:      "\b(?:" + words + ")\b"
//   functionNames: "\b[A-Za-z_][A-Za-z0-9_]*(?=\s*\()"
//   typeNames:     "\b[A-Z][A-Za-z0-9_]*\b"
//   annotations:   "(?<!\w)@[A-Za-z_][A-Za-z0-9_]*"
// The keyword pass runs over every code block; the engine spends far longer on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "highlight/KeywordSet.hpp"
#include "platform/Regex.hpp"

namespace IdentifierScanner {

std::vector<TextRange> keywords(std::u16string_view code, const KeywordSet& words);
std::vector<TextRange> functionNames(std::u16string_view code);
std::vector<TextRange> typeNames(std::u16string_view code);
std::vector<TextRange> annotations(std::u16string_view code);

}  // namespace IdentifierScanner
