/*
 * Reduces a link's raw target to its destination: the text between angle brackets when it opens
 * with "<", otherwise the trimmed text before a quoted title.
 */
#include "markdown/ExportInlineParser.hpp"
#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportInlineParser {

std::u16string destination(std::u16string_view raw) {
  constexpr auto npos = std::u16string_view::npos;
  std::u16string_view text = Text::trimmed(raw);
  if (Graphemes::hasPrefix(text, u"<")) {
    const std::size_t close = Graphemes::find(text, u">");
    // For "<a b>" the close is 4, giving "a b"; with no ">" the "<" is kept and the title cut
    // below applies.
    if (close != npos) return std::u16string(text.substr(1, close - 1));
  }
  // A title after the destination is dropped.
  std::size_t cut = Graphemes::find(text, u" \"");
  if (cut == npos) cut = Graphemes::find(text, u" '");
  return std::u16string(Text::trimmed(text.substr(0, cut)));
}

}  // namespace ExportInlineParser
