// Random code made of pieces chosen to stress one scanner's edge cases.
#pragma once

#include <random>
#include <string>
#include <vector>

inline std::u16string unit(char16_t c) { return std::u16string(1, c); }

// Lone surrogates, a surrogate pair, line separators and carriage returns belong in every alphabet.
inline std::vector<std::u16string> awkwardPieces() {
  return {unit(0xD800), unit(0xDC00), u"\U0001F600", u"\u2028", u"\r", u"\r\n", u"\n", u" ", u"\t"};
}

inline std::u16string generated(std::mt19937& random, const std::vector<std::u16string>& pieces,
                                std::size_t maxPieces) {
  std::uniform_int_distribution<std::size_t> count(0, maxPieces);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::u16string text;
  for (std::size_t i = count(random); i > 0; --i) text += pieces[pick(random)];
  return text;
}
