#include "platform/GraphemeSearch.hpp"

#include "platform/Graphemes.hpp"

namespace Graphemes {

bool isWholeCharacters(std::u16string_view text, std::size_t offset, std::size_t length) {
  return isBoundary(text, offset) && isBoundary(text, offset + length);
}

std::size_t find(std::u16string_view text, std::u16string_view needle, std::size_t from) {
  for (std::size_t at = text.find(needle, from); at != std::u16string_view::npos;
       at = text.find(needle, at + 1)) {
    if (isWholeCharacters(text, at, needle.size())) return at;
  }
  return std::u16string_view::npos;
}

bool contains(std::u16string_view text, std::u16string_view needle) {
  return find(text, needle) != std::u16string_view::npos;
}

}  // namespace Graphemes
