#include "platform/GraphemeSearch.hpp"

#include <unicode/uchar.h>

#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace Graphemes {
namespace {

int breakProperty(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

bool isControl(int property) {
  return property == U_GCB_CR || property == U_GCB_LF || property == U_GCB_CONTROL;
}

// The boundary rules that can join a pair in which one side is ASCII: controls, extenders and
// spacing marks after, a prepended character before. The others (Hangul syllables, emoji
// sequences, regional indicators) never involve ASCII, so the pair alone decides; searches for
// markup characters next to other scripts thereby never need a break iterator.
bool isBoundaryBetween(char32_t before, char32_t after) {
  const int b = breakProperty(before), a = breakProperty(after);
  if (b == U_GCB_CR && a == U_GCB_LF) return false;
  if (isControl(b) || isControl(a)) return true;
  if (a == U_GCB_EXTEND || a == U_GCB_ZWJ || a == U_GCB_SPACING_MARK) return false;
  return b != U_GCB_PREPEND;
}

bool isBoundaryFast(std::u16string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return offset <= text.size();
  const char32_t before = Text::scalarBefore(text, offset).value;
  const char32_t after = Text::scalarAt(text, offset).value;
  if (before >= 0x80 && after >= 0x80) return isBoundary(text, offset);
  return isBoundaryBetween(before, after);
}

}  // namespace

bool isWholeCharacters(std::u16string_view text, std::size_t offset, std::size_t length) {
  return isBoundaryFast(text, offset) && isBoundaryFast(text, offset + length);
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
