// Lexical pieces shared by the three diagram parsers: lines, labels, styles, colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/MermaidDiagram.hpp"
#include "diagram/MermaidParseError.hpp"

namespace MermaidSyntax {

struct SourceLine {
  std::u16string_view text;  // trimmed, without its comment
  std::int64_t number = 0;   // from 1
};

// The source's lines, trimmed, without blank lines and `%%` comment lines.
std::vector<SourceLine> meaningfulLines(std::u16string_view source);

std::u16string_view trimmed(std::u16string_view text);
bool startsWithWord(std::u16string_view text, std::u16string_view word);
// The text after `word` and the blanks that follow it.
std::u16string_view afterWord(std::u16string_view text, std::u16string_view word);
bool isBlank(char16_t c);
bool isIdentifierCharacter(char16_t c);

// A label as shown: `<br>` forms break lines, entity codes are decoded, surrounding quotes and
// blanks are dropped.
std::vector<std::u16string> labelLines(std::u16string_view text);
std::u16string decodedEntities(std::u16string_view text);

std::optional<MermaidDirection> direction(std::u16string_view word);

std::optional<MermaidRGBA> color(std::u16string_view text);
// `fill:#f9f,stroke:#333,stroke-width:4px,color:#fff,stroke-dasharray: 5 5`
MermaidStyle style(std::u16string_view properties);
// Later properties win over earlier ones.
MermaidStyle merged(const MermaidStyle& base, const MermaidStyle& over);

// `accTitle: ...` and `accDescr: ...` (one line) add to the description; true when consumed.
bool accessibilityLine(std::u16string_view line, std::u16string& description);

MermaidParseError invalid(std::int64_t line, std::u16string_view message);

}  // namespace MermaidSyntax
