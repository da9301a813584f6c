// The inline parser's character array: grapheme clusters of one text, addressed by index,
// each with a one-unit key for the delimiter tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ExportInlineParser {

class InlineCharacters {
 public:
  // A cluster of more than one code unit equals no delimiter: its key is `none`.
  static constexpr char16_t none = 0xFFFF;

  explicit InlineCharacters(std::u16string_view text);

  std::size_t size() const { return ascii_ ? text_.size() : keys_.size(); }
  char16_t key(std::size_t i) const { return ascii_ ? text_[i] : keys_[i]; }
  // The text of the characters from i up to j (exclusive).
  std::u16string_view text(std::size_t i, std::size_t j) const {
    if (ascii_) return text_.substr(i, j - i);
    return text_.substr(bounds_[i], bounds_[j] - bounds_[i]);
  }
  // Whether the characters from i spell `delimiter` (ASCII) within the first `end` characters.
  bool has(std::u16string_view delimiter, std::size_t i, std::size_t end) const;

  // Properties of a character's first scalar.
  bool isWhitespace(std::size_t i) const;
  bool isLetterOrNumber(std::size_t i) const;

 private:
  char32_t firstScalar(std::size_t i) const;
  std::u16string_view text_;
  bool ascii_;  // every code unit is a character of its own: no tables needed
  std::vector<std::uint32_t> bounds_;
  std::vector<char16_t> keys_;
};

}  // namespace ExportInlineParser
