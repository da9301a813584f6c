/*
 * Recognises a fenced-code line: up to three spaces, a run of three or more backticks or tildes,
 * then an info string or, for a closing fence, nothing; it also tells whether an info string's
 * first word is mermaid.
 */
#include "markdown/MarkdownCodeFenceSyntax.hpp"

#include "platform/Text.hpp"

namespace MarkdownCodeFenceSyntax {

std::optional<MarkdownCodeFenceToken> token(std::u16string_view line, bool allowsInfoString) {
  std::size_t n = 0;
  while (n < line.size() && n <= 3 && line[n] == u' ') ++n;
  // Four leading spaces leave n at 4 and reject the line, as does a line of spaces only.
  if (n > 3 || n == line.size()) return std::nullopt;
  const char16_t c = line[n];
  if (c != u'`' && c != u'~') return std::nullopt;
  std::size_t end = n;
  while (end < line.size() && line[end] == c) ++end;
  const std::size_t run = end - n;
  if (run < 3) return std::nullopt;
  std::u16string_view rest = Text::trimmed(line.substr(end));
  if (allowsInfoString) {
    // A backtick in the info string would make the line an inline code span.
    if (c == u'`' && rest.find(u'`') != std::u16string_view::npos) return std::nullopt;
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  return MarkdownCodeFenceToken{c, static_cast<std::int64_t>(run), static_cast<std::int64_t>(n),
                                std::u16string(rest), TextRange{n, run}};
}

}  // namespace MarkdownCodeFenceSyntax

namespace MermaidParser {

bool isMermaidLanguage(const std::optional<std::u16string>& infoString) {
  if (!infoString) return false;
  std::u16string_view info = *infoString;
  // Leading spaces and braces are skipped and the word ends at the next one, compared without
  // case: " Mermaid x" matches.
  const std::size_t start = info.find_first_not_of(u" {");
  if (start == std::u16string_view::npos) return false;
  const std::size_t end = info.find_first_of(u" {", start);
  return Text::lowercased(info.substr(start, end - start)) == u"mermaid";
}

}  // namespace MermaidParser
