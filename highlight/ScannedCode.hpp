// A code block as the scanners of one plan see it: the code, its language, and what several
// scanners need, found once for all of them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

class ScannedCode {
 public:
  ScannedCode(std::u16string_view code, std::u16string_view language) : code_(code), language_(language) {}

  std::u16string_view code() const { return code_; }
  // The normalized language name.
  std::u16string_view language() const { return language_; }
  // The runs of ASCII word characters that begin at a word boundary, in order (found on first use).
  const std::vector<TextRange>& wordRuns() const;

 private:
  std::u16string_view code_;
  std::u16string_view language_;
  mutable std::optional<std::vector<TextRange>> wordRuns_;
};
