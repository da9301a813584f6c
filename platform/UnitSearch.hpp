// Searches of UTF-16 text for a few code units, eight units per step. The text stages, the
// escaping and the encoding each pass over the whole document, most of which holds none of the
// units they look for; a step compares eight units at once (SSE2 on x86-64, NEON on ARM).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace UnitSearch {

constexpr std::size_t blockSize = 8;

using Block = std::uint16_t __attribute__((vector_size(16)));

inline Block load(const char16_t* units) {
  Block block;
  std::memcpy(&block, units, sizeof block);
  return block;
}

inline Block splat(char16_t unit) { return Block{} + static_cast<std::uint16_t>(unit); }

// The halves of a comparison's result as two words: a unit that compared true is 16 set bits.
inline bool any(Block mask) {
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

inline std::size_t first(Block mask) {
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  if (halves[0] != 0) return static_cast<std::size_t>(__builtin_ctzll(halves[0])) / 16;
  return 4 + static_cast<std::size_t>(__builtin_ctzll(halves[1])) / 16;
}

// The lanes of a block that hold one of `units`, as a mask for `any` and `first`.
template <char16_t... units>
Block matches(Block block) {
  return reinterpret_cast<Block>(((block == splat(units)) | ...));
}

// Whether all eight units from `units` on are ASCII.
inline bool isASCIIBlock(const char16_t* units) { return !any((load(units) & splat(0xFF80)) != 0); }

// The first position at or after `from` whose unit is one of `units`, or the text's size.
template <char16_t... units>
std::size_t find(std::u16string_view text, std::size_t from = 0) {
  std::size_t i = from;
  for (; i + blockSize <= text.size(); i += blockSize) {
    Block hits = matches<units...>(load(text.data() + i));
    if (any(hits)) return i + first(hits);
  }
  for (; i < text.size(); ++i)
    if (((text[i] == units) || ...)) return i;
  return text.size();
}

// The first position at or after `from` where `literal`, which begins with `first`, stands, or the
// text's size.
template <char16_t first>
std::size_t findLiteral(std::u16string_view text, std::u16string_view literal, std::size_t from = 0) {
  for (std::size_t at = from; (at = find<first>(text, at)) < text.size(); ++at)
    if (text.substr(at, literal.size()) == literal) return at;
  return text.size();
}

// How many of the text's units are `unit`: each lane counts its own hits, emptied into the total
// before it can overflow.
template <char16_t unit>
std::size_t count(std::u16string_view text) {
  constexpr std::size_t blocksPerFlush = 0xFFFF;
  std::size_t total = 0, i = 0;
  while (i + blockSize <= text.size()) {
    Block lanes{};
    for (std::size_t k = 0; k < blocksPerFlush && i + blockSize <= text.size(); ++k, i += blockSize)
      lanes += reinterpret_cast<Block>(load(text.data() + i) == splat(unit)) >> 15;
    for (std::size_t lane = 0; lane < blockSize; ++lane) total += lanes[lane];
  }
  for (; i < text.size(); ++i) total += text[i] == unit;
  return total;
}

// Whether the text holds one of `units`.
template <char16_t... units>
bool contains(std::u16string_view text) {
  return find<units...>(text) != text.size();
}

// The first position at or after `from` whose unit is one of `units`, chosen at run time, or npos
// (the scanners' convention: they step from one match to the next).
template <std::size_t count>
std::size_t findAny(std::u16string_view text, std::size_t from, const std::array<char16_t, count>& units) {
  std::size_t i = from;
  for (; i + blockSize <= text.size(); i += blockSize) {
    Block block = load(text.data() + i);
    Block hits = reinterpret_cast<Block>(block == splat(units[0]));
    for (std::size_t k = 1; k < count; ++k) hits |= reinterpret_cast<Block>(block == splat(units[k]));
    if (any(hits)) return i + first(hits);
  }
  for (; i < text.size(); ++i)
    for (char16_t unit : units)
      if (text[i] == unit) return i;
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
