/*
 * Finds a front matter block: a "---" line at the top, or on the second line when the first is an
 * image-default-size comment, up to the next "---" line. Lines end at any Unicode line break, CRLF
 * counting as one, and each delimiter's range includes its break.
 */
#include "markdown/MarkdownFrontMatterParser.hpp"

#include "platform/Regex.hpp"

namespace MarkdownFrontMatterParser {
namespace {

struct Line {
  std::size_t start;
  std::size_t contentEnd;  // before the trailing carriage returns and line feeds
  std::size_t end;         // after the line break
};

bool isLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

Line lineAt(std::u16string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && !isLineBreak(text[end])) ++end;
  if (end < text.size()) {
    end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
  }
  std::size_t contentEnd = end;
  while (contentEnd > start && (text[contentEnd - 1] == u'\n' || text[contentEnd - 1] == u'\r')) --contentEnd;
  return {start, contentEnd, end};
}

bool isDelimiter(std::u16string_view text, const Line& line) {
  return text.substr(line.start, line.contentEnd - line.start) == u"---";
}

TextRange rangeOf(const Line& line) { return {line.start, line.end - line.start}; }

}  // namespace

std::size_t openingDelimiterLocation(std::u16string_view text) {
  const Line first = lineAt(text, 0);
  std::u16string_view content = text.substr(0, first.contentEnd);
  // Only a line that is a comment can be the directive; the test spares the search elsewhere.
  if (!content.starts_with(u"<!--") || !content.ends_with(u"-->")) return 0;
  static const std::u16string_view pattern = u"<!--\\s*image-default-size:\\s*(small|large|big)\\s*-->";
  auto match = Regex(pattern, Regex::caseInsensitive).firstMatch(content);
  // The pattern must cover the whole first line, so text after the comment disqualifies it; a
  // directive with no following line leaves the search at 0.
  if (!match || match->range() != TextRange{0, content.size()}) return 0;
  return first.end < text.size() ? first.end : 0;
}

std::optional<MarkdownFrontMatter> parse(std::u16string_view text) {
  // Text of two units or fewer cannot hold a "---" line.
  if (text.size() <= 2) return std::nullopt;
  const Line opening = lineAt(text, openingDelimiterLocation(text));
  if (!isDelimiter(text, opening)) return std::nullopt;
  for (std::size_t start = opening.end; start < text.size();) {
    const Line line = lineAt(text, start);
    if (isDelimiter(text, line)) {
      // Example: "---\na: 1\n---\n" gives range {0, 13}, opening {0, 4}, content {4, 5} and
      // closing {9, 4}; with no closing line the result is none.
      return MarkdownFrontMatter{TextRange{opening.start, line.end - opening.start}, rangeOf(opening),
                                 TextRange{opening.end, line.start - opening.end}, rangeOf(line)};
    }
    start = line.end;
  }
  return std::nullopt;
}

}  // namespace MarkdownFrontMatterParser
