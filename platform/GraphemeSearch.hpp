// Substring search that only matches whole characters (extended grapheme clusters).
#pragma once

#include <string_view>

namespace Graphemes {

// First occurrence of `needle` at or after `from` that starts and ends on cluster boundaries;
// npos when there is none. «]» does not occur in «]◌́».
std::size_t find(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);

bool contains(std::u16string_view text, std::u16string_view needle);

// Whether the code units [offset, offset + length) form whole characters of `text`.
bool isWholeCharacters(std::u16string_view text, std::size_t offset, std::size_t length);

}  // namespace Graphemes
