#include "highlight/KeywordSet.hpp"

#include <algorithm>
#include <stdexcept>

KeywordSet::KeywordSet(std::vector<std::u16string> words) : words_(std::move(words)) {
  if (words_.size() >= slotCount / 2) throw std::length_error("too many keywords for the set");
  slots_.fill(-1);
  for (std::size_t index = 0; index < words_.size(); ++index) {
    const auto& word = words_[index];
    maxLength_ = std::max(maxLength_, word.size());
    std::size_t slot = hash(word);
    while (slots_[slot] >= 0) slot = (slot + 1) % slotCount;
    slots_[slot] = static_cast<std::int16_t>(index);
  }
}
