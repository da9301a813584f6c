// The regular-expression engine's default word boundary (\b) over UTF-16, for hand-written
// scanners that must agree with the engine exactly.
#pragma once

#include <cstddef>
#include <string_view>

namespace WordBoundary {

// The engine's \w: Alphabetic, marks, decimal digits, connector punctuation, ZWNJ, ZWJ.
bool isWordCharacter(char32_t c);
// Grapheme extenders and format characters: no boundary falls before one, and the look
// back for the previous character passes over them.
bool isTransparent(char32_t c);
// Whether \b holds at `position` (a code-point boundary) of `text`.
bool isBoundary(std::u16string_view text, std::size_t position);

}  // namespace WordBoundary
