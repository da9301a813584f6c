// Code points to and from UTF-16 for the converter's tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/Text.hpp"

namespace CodePoints {

inline void append(std::u16string& out, char32_t c) { Text::appendScalar(out, c); }

inline std::u16string text(char32_t c) {
  std::u16string out;
  append(out, c);
  return out;
}

// The first code point of a non-empty text.
inline char32_t first(std::u16string_view text) {
  char16_t c = text[0];
  if (c >= 0xD800 && c <= 0xDBFF && text.size() > 1)
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[1] - 0xDC00);
  return c;
}

}  // namespace CodePoints
