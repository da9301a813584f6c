// The one code-fence recogniser, shared by every stage that must agree on what is fenced code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Regex.hpp"

struct MarkdownCodeFenceToken {
  char16_t character;        // '`' or '~'
  std::int64_t length;       // at least 3
  std::int64_t indentation;  // spaces before the run, 0...3
  std::u16string infoString; // trimmed text after the run; empty for a closing fence
  TextRange markerRange;     // UTF-16 range of the run within the line
  bool operator==(const MarkdownCodeFenceToken&) const = default;
};

namespace MarkdownCodeFenceSyntax {
// An opening fence (allowsInfoString true) or a closing fence (false).
std::optional<MarkdownCodeFenceToken> token(std::u16string_view line, bool allowsInfoString);
}  // namespace MarkdownCodeFenceSyntax

namespace MermaidParser {
// Whether a fence's info string names the diagram language.
bool isMermaidLanguage(const std::optional<std::u16string>& infoString);
}  // namespace MermaidParser
