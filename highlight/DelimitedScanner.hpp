// Finds the matches of "opener[\s\S]*?closer" (DOTALL) without the regular-expression engine:
// the first opener, then the first closer after it. When no closer follows an opener, none
// follows any later one, so the scan stops there instead of retrying from every opener.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace DelimitedScanner {

std::vector<TextRange> matches(std::u16string_view code, std::u16string_view opener, std::u16string_view closer);

// The matches of "opener.*$" in multi-line mode: from each opener to the end of its line, where
// a line ends before any of the engine's line terminators.
std::vector<TextRange> toLineEnd(std::u16string_view code, std::u16string_view opener);

}  // namespace DelimitedScanner
