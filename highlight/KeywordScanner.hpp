// Finds the matches of "\b(?:" + words + ")\b" without the regular-expression engine.
// The keyword pass runs over every code block, and this scanner gives exactly the engine's
// matches in one pass over the code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace KeywordScanner {

// `words`: sorted ascending, each a non-empty run of ASCII letters and underscores.
std::vector<TextRange> matches(std::u16string_view code, const std::vector<std::u16string>& words);

}  // namespace KeywordScanner
