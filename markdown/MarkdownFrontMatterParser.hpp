// Finds a front matter block delimited by "---" lines at the top of the document.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Regex.hpp"

struct MarkdownFrontMatter {
  TextRange range;
  TextRange openingDelimiterRange;
  TextRange contentRange;
  TextRange closingDelimiterRange;
  bool operator==(const MarkdownFrontMatter&) const = default;
};

namespace MarkdownFrontMatterParser {
std::optional<MarkdownFrontMatter> parse(std::u16string_view text);
std::size_t openingDelimiterLocation(std::u16string_view text);
}  // namespace MarkdownFrontMatterParser
