// An optional text behind a single pointer. A document holds hundreds of thousands of runs and
// almost none of them carry a formula, so the run keeps eight bytes for it instead of forty.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class OptionalText {
 public:
  OptionalText() = default;
  OptionalText(std::nullopt_t) {}  // NOLINT: reads like the optional it stands for
  OptionalText(std::u16string text) : text_(std::make_unique<std::u16string>(std::move(text))) {}  // NOLINT
  OptionalText(std::u16string_view text) : OptionalText(std::u16string(text)) {}                  // NOLINT
  OptionalText(const char16_t* text) : OptionalText(std::u16string(text)) {}                       // NOLINT
  OptionalText(const OptionalText& other)
      : text_(other.text_ ? std::make_unique<std::u16string>(*other.text_) : nullptr) {}
  OptionalText(OptionalText&&) noexcept = default;
  OptionalText& operator=(OptionalText other) noexcept {
    text_ = std::move(other.text_);
    return *this;
  }
  ~OptionalText() = default;

  bool has_value() const { return text_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const std::u16string& operator*() const { return *text_; }
  const std::u16string* operator->() const { return text_.get(); }

  friend bool operator==(const OptionalText& a, const std::u16string& b) { return a && *a == b; }
  friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a; }

 private:
  std::unique_ptr<std::u16string> text_;
};
