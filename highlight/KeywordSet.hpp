// A language's keywords for the keyword scanner, which asks about every word of the code: a
// membership test costs a hash of three code units and, mostly, one comparison.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KeywordSet {
 public:
  // `words`: sorted ascending, each a non-empty run of ASCII letters and underscores.
  explicit KeywordSet(std::vector<std::u16string> words);

  bool contains(std::u16string_view word) const {
    if (word.empty() || word.size() > maxLength_) return false;
    // Most words of code are no keyword: their first unit and length seldom fit one.
    if (word[0] >= firstUnits || ((lengthsByFirst_[word[0]] >> word.size()) & 1) == 0) return false;
    for (std::size_t slot = hash(word);; slot = (slot + 1) % slotCount) {
      std::int16_t index = slots_[slot];
      if (index < 0) return false;
      if (words_[static_cast<std::size_t>(index)] == word) return true;
    }
  }

  // Sorted ascending.
  const std::vector<std::u16string>& words() const { return words_; }

 private:
  // A power of two, well above the longest list, so that probe chains stay short.
  static constexpr std::size_t slotCount = 512;

  static std::size_t hash(std::u16string_view word) {
    auto unit = [&](std::size_t at) { return static_cast<std::size_t>(word[at]); };
    return (word.size() * 61 + unit(0) * 31 + unit(word.size() / 2) * 7 + unit(word.size() - 1)) % slotCount;
  }

  static constexpr std::size_t firstUnits = 128;

  std::vector<std::u16string> words_;
  // Bit n of the entry for a unit: some word of n units begins with it (words are ASCII, at most
  // 31 units).
  std::array<std::uint32_t, firstUnits> lengthsByFirst_{};
  std::array<std::int16_t, slotCount> slots_{};
  std::size_t maxLength_ = 0;
};
