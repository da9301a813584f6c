// Extended grapheme clusters ("characters") over UTF-16, with an ASCII fast path:
// most documents are ASCII and never reach the break iterator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Graphemes {

// Offset of the boundary that follows `offset`, itself a boundary; text.size() at the end.
std::size_t nextBoundary(std::u16string_view text, std::size_t offset);

// Offsets of every cluster boundary, 0 and text.size() included.
std::vector<std::uint32_t> boundaries(std::u16string_view text);

namespace detail {
bool isBoundary(std::u16string_view text, std::size_t offset);
}  // namespace detail

// Between two ASCII units other than CR LF there is always a boundary: answered without a call
// (the table parser asks at both sides of every pipe).
inline bool isBoundary(std::u16string_view text, std::size_t offset) {
  if (offset > 0 && offset < text.size() && text[offset - 1] < 0x80 && text[offset] < 0x80 &&
      !(text[offset - 1] == u'\r' && text[offset] == u'\n'))
    return true;
  return detail::isBoundary(text, offset);
}
std::size_t count(std::u16string_view text);

// Prefix and suffix tests that only match whole characters: «>» is not a prefix of «>◌́». The
// block parser asks most lines about several prefixes: one that is not there is answered inline.
inline bool hasPrefix(std::u16string_view text, std::u16string_view prefix) {
  return text.starts_with(prefix) && isBoundary(text, prefix.size());
}
bool hasSuffix(std::u16string_view text, std::u16string_view suffix);

}  // namespace Graphemes
