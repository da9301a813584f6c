// Short pieces written to the page through a buffer on the stack. Code blocks write a few units
// at a time (a tag, a token of three letters); appending each to the page string would cost a
// capacity check and a copy call apiece.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class StagedPage {
 public:
  static constexpr std::size_t capacity = 4096;

  explicit StagedPage(std::u16string& out) : out_(out) {}
  StagedPage(const StagedPage&) = delete;
  StagedPage& operator=(const StagedPage&) = delete;

  // Where the next `units` units (at most the capacity) may be written.
  char16_t* room(std::size_t units) {
    if (size_ + units > capacity) flush();
    return buffer_.data() + size_;
  }
  // The units written since `room` end at `end`.
  void commit(const char16_t* end) { size_ = static_cast<std::size_t>(end - buffer_.data()); }

  // Text of at most the capacity.
  void append(std::u16string_view text) {
    char16_t* to = room(text.size());
    for (char16_t unit : text) *to++ = unit;
    commit(to);
  }

  // Hands what is staged to the page; call it before the page is written otherwise.
  void flush();

 private:
  std::u16string& out_;
  std::size_t size_ = 0;
  std::array<char16_t, capacity> buffer_;
};
