// The steps of HTML and extension resolution, beside the entry point in ExportMarkdownParser.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace ExportMarkdownParser {

struct FootnoteDefinition {
  std::u16string id;
  std::u16string text;
  bool operator==(const FootnoteDefinition&) const = default;
};

// A match's groups as strings, group 0 first; a group that took no part is empty.
using MatchTransform = std::function<std::u16string(const std::vector<std::u16string_view>& groups)>;

// Every match of a case-insensitive pattern, searched by the engine over the whole text, replaced
// by the transform's string; a pattern that does not compile leaves the text as it is.
std::u16string replacingMatches(std::u16string_view pattern, std::u16string_view text, const MatchTransform& transform);

// One line with its HTML turned into Markdown; text between backticks stays as it is.
std::u16string convertingHTML(std::u16string_view line);

// Each character replaced by the target character at its position in the source alphabet;
// none when a character is not in the source or the result is empty.
std::optional<std::u16string> mapped(std::u16string_view text, std::u16string_view source, std::u16string_view target);

std::optional<FootnoteDefinition> footnoteDefinition(std::u16string_view line);
std::u16string footnoteMarker(std::int64_t number);

// References numbered in order of first appearance, and the notes appended after a rule.
std::u16string resolvingFootnotes(std::u16string_view body, const std::vector<FootnoteDefinition>& definitions);
// The same in place: markers are mostly shorter than their references, so the text is rewritten
// where it lies.
void resolveFootnotes(std::u16string& body, const std::vector<FootnoteDefinition>& definitions);

}  // namespace ExportMarkdownParser
