// The regular-expression engine's character classes and anchors over UTF-16 (\w, \s, \b and
// the line starts of ^ in multi-line mode), for hand-written scanners that must agree with
// the engine exactly.
#pragma once

#include <cstddef>
#include <string_view>

namespace EngineClasses {

// \w: Alphabetic, marks, decimal digits, connector punctuation, ZWNJ, ZWJ.
bool isWordCharacter(char32_t c);
// \s: the White_Space property.
bool isSpace(char32_t c);
// Grapheme extenders and format characters: no boundary falls before one, and the look
// back for the previous character passes over them.
bool isTransparent(char32_t c);
// Whether \b holds at `position` (a code-point boundary) of `text`.
bool isWordBoundary(std::u16string_view text, std::size_t position);

// U+000A to U+000D, U+0085, U+2028, U+2029.
bool isLineTerminator(char16_t c);
// The first position from `position` on that is not in \s.
std::size_t skipSpaces(std::u16string_view text, std::size_t position);

// The positions at which a search for a pattern that begins with multi-line ^ tries a match,
// in order: the start, and every position after a line terminator except the one between a
// carriage return and a line feed and the end of the text.
class LineStarts {
 public:
  explicit LineStarts(std::u16string_view text) : text_(text) {}
  // The first line start at or after `from`, or the text's size when there is none.
  std::size_t next(std::size_t from) const;

 private:
  std::u16string_view text_;
};

}  // namespace EngineClasses
