// Finds the next code unit out of a few, eight units at a time where the processor allows: the
// scanners that wait for a rare character ("@", "#", a quote, a comment's opener) spend most of
// their time here.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace UnitSearch {

// The first position at or after `from` that holds one of `units`, or npos.
template <std::size_t count>
std::size_t findAny(std::u16string_view text, std::size_t from, const std::array<char16_t, count>& units) {
  const char16_t* data = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  std::array<__m128i, count> needles;
  for (std::size_t k = 0; k < count; ++k) needles[k] = _mm_set1_epi16(static_cast<short>(units[k]));
  for (; i + 8 <= size; i += 8) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    __m128i hits = _mm_cmpeq_epi16(block, needles[0]);
    for (std::size_t k = 1; k < count; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, needles[k]));
    if (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) return i + std::countr_zero(mask) / 2;
  }
#endif
  for (; i < size; ++i)
    for (char16_t unit : units)
      if (data[i] == unit) return i;
  return std::u16string_view::npos;
}

inline std::size_t find(std::u16string_view text, std::size_t from, char16_t unit) {
  return findAny<1>(text, from, {unit});
}

// The first occurrence of `needle` (not empty) at or after `from`, or npos.
inline std::size_t find(std::u16string_view text, std::size_t from, std::u16string_view needle) {
  for (std::size_t at = find(text, from, needle.front()); at != std::u16string_view::npos;
       at = find(text, at + 1, needle.front()))
    if (text.substr(at, needle.size()) == needle) return at;
  return std::u16string_view::npos;
}

}  // namespace UnitSearch
