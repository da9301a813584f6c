// Finds the matches of the identifier patterns without the regular-expression engine:
//   keywords:      "\b(?:" + words + ")\b"
//   functionNames: "\b[A-Za-z_][A-Za-z0-9_]*(?=\s*\()"
//   typeNames:     "\b[A-Z][A-Za-z0-9_]*\b"
//   annotations:   "(?<!\w)@[A-Za-z_][A-Za-z0-9_]*"
// The first three read the word runs of the code, found once for all of them: inside a run of
// ASCII word characters there is no word boundary, and a pattern that ends in a boundary or a
// lookahead for a non-word character cannot end inside one, so only whole runs can match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "highlight/KeywordSet.hpp"
#include "platform/Regex.hpp"

namespace IdentifierScanner {

// The runs of ASCII word characters that begin at a word boundary, in order.
std::vector<TextRange> wordRuns(std::u16string_view code);

// `runs`: the code's word runs.
std::vector<TextRange> keywords(std::u16string_view code, const std::vector<TextRange>& runs, const KeywordSet& words);
std::vector<TextRange> functionNames(std::u16string_view code, const std::vector<TextRange>& runs);
std::vector<TextRange> typeNames(std::u16string_view code, const std::vector<TextRange>& runs);
std::vector<TextRange> annotations(std::u16string_view code);

}  // namespace IdentifierScanner
