#include "markdown/BlockSyntax.hpp"

#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ListParser.hpp"
#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {

std::optional<ATXHeadingParts> atxHeadingParts(std::u16string_view t) {
  std::size_t hashes = 0;
  while (hashes < t.size() && hashes <= 6 && t[hashes] == u'#') ++hashes;
  // A mark on the last "#" makes it another character, and then no space can follow the hashes.
  if (hashes == 0 || hashes > 6 || !Graphemes::isBoundary(t, hashes)) return std::nullopt;
  std::u16string_view after = t.substr(hashes);
  if (!after.empty() && !Graphemes::hasPrefix(after, u" ") && !Graphemes::hasPrefix(after, u"\t")) {
    return std::nullopt;
  }
  std::u16string_view s = Text::trimmed(after);
  while (Graphemes::hasSuffix(s, u"#")) s.remove_suffix(1);
  return ATXHeadingParts{static_cast<std::int64_t>(hashes), Text::trimmed(s)};
}

std::optional<ExportBlock> parseATXHeading(std::u16string_view t) {
  auto parts = atxHeadingParts(t);
  if (!parts) return std::nullopt;
  return ExportBlock::Heading{parts->level, ExportInlineParser::parse(parts->text)};
}

bool isThematicBreak(std::u16string_view t) {
  // Every unit but spaces must be the same ASCII mark, so units and characters agree here.
  std::size_t count = 0;
  char16_t mark = 0;
  for (char16_t c : t) {
    if (c == u' ') continue;
    if (mark == 0) {
      if (c != u'-' && c != u'*' && c != u'_') return false;
      mark = c;
    } else if (c != mark) {
      return false;
    }
    ++count;
  }
  return count >= 3;
}

bool opensMathBlock(std::u16string_view t) {
  return Graphemes::hasPrefix(t, u"$$") || Graphemes::hasPrefix(t, u"\\[");
}

bool isSetextUnderline(std::u16string_view t) {
  return !t.empty() && t.find_first_not_of(u'=') == std::u16string_view::npos;
}

namespace {
// Every block opener begins with one of these; most lines begin otherwise and are done at once.
bool mayOpenBlock(char16_t first) {
  if (first >= u'0' && first <= u'9') return true;
  return std::u16string_view(u"#>`~$\\-*_+\u2022").find(first) != std::u16string_view::npos;
}
}  // namespace

bool startsNewBlock(std::u16string_view line) { return startsNewBlock(line, Text::trimmed(line)); }

bool startsNewBlock(std::u16string_view line, std::u16string_view t) {
  if (t.empty() || !mayOpenBlock(t.front())) return false;
  if (t.starts_with(u'#') && atxHeadingParts(t)) return true;
  if (Graphemes::hasPrefix(t, u">")) return true;
  if (MarkdownCodeFenceSyntax::token(line, true)) return true;
  if (opensMathBlock(t)) return true;
  if (isThematicBreak(t)) return true;
  return listMarker(line).has_value();
}

}  // namespace ExportMarkdownParser
