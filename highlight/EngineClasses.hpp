// The regular-expression engine's character classes and anchors over UTF-16 (\w, \s, \b and
// the line starts of ^ in multi-line mode), for hand-written scanners that must agree with
// the engine exactly.
#pragma once

#include <algorithm>
#include <array>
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

// U+000A to U+000D, U+0085, U+2028, U+2029. Inline: the scanners test every code unit.
inline bool isLineTerminator(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// ASCII letters, digits and the underscore: \w below 128.
inline constexpr std::array<bool, 128> asciiWordUnits = [] {
  std::array<bool, 128> table{};
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  table['_'] = true;
  return table;
}();
inline bool isASCIIWord(char16_t c) { return c < 128 && asciiWordUnits[c]; }

std::size_t skipSpacesFrom(std::u16string_view text, std::size_t position);
// The first position from `position` on that is not in \s. ASCII white space is passed over
// here; only a unit outside ASCII needs the call.
inline std::size_t skipSpaces(std::u16string_view text, std::size_t position) {
  while (position < text.size() && (text[position] == u' ' || (text[position] >= u'\t' && text[position] <= u'\r')))
    ++position;
  if (position < text.size() && text[position] >= 128) return skipSpacesFrom(text, position);
  return position;
}

// Whether a search for a pattern that begins with multi-line ^ tries a match at `position`
// (below the text's size): at the start, and after a line terminator except between a carriage
// return and a line feed.
inline bool isLineStart(std::u16string_view text, std::size_t position) {
  if (position == 0) return true;
  char16_t before = text[position - 1];
  // Everything from U+000E up to U+2027 except U+0085 is no line terminator.
  if (before > 0x0D && before < 0x2028 && before != 0x85) return false;
  return isLineTerminator(before) && !(before == u'\r' && text[position] == u'\n');
}

// The positions at which a search for a pattern that begins with multi-line ^ tries a match,
// in order; the end of the text is none of them.
class LineStarts {
 public:
  explicit LineStarts(std::u16string_view text) : text_(text) {}
  // The first line start at or after `from`, or the text's size when there is none.
  std::size_t next(std::size_t from) const {
    while (from < text_.size() && !isLineStart(text_, from)) ++from;
    return std::min(from, text_.size());
  }

 private:
  std::u16string_view text_;
};

}  // namespace EngineClasses
