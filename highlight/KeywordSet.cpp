/*
 * Fills the tables that contains reads: for each first unit a mask of word lengths, and an
 * open-addressed, linearly probed table of word indices.
 */
#include "highlight/KeywordSet.hpp"

#include <algorithm>
#include <stdexcept>

KeywordSet::KeywordSet(std::vector<std::u16string> words) : words_(std::move(words)) {
  // Keeping the slots under half full leaves an empty slot, so every probe here and in contains
  // ends.
  if (words_.size() >= slotCount / 2) throw std::length_error("too many keywords for the set");
  slots_.fill(-1);
  for (std::size_t index = 0; index < words_.size(); ++index) {
    const auto& word = words_[index];
    maxLength_ = std::max(maxLength_, word.size());
    if (word.size() >= 32 || word[0] >= firstUnits) throw std::invalid_argument("a keyword too long or not ASCII");
    lengthsByFirst_[word[0]] |= std::uint32_t{1} << word.size();
    std::size_t slot = hash(word);
    while (slots_[slot] >= 0) slot = (slot + 1) % slotCount;
    slots_[slot] = static_cast<std::int16_t>(index);
  }
}
