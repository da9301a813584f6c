#include "html/CodeWriter.hpp"

#include <array>

#include "highlight/ExportCodeHighlighting.hpp"
#include "html/HTMLEscaping.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace CodeWriter {
namespace {

using Kind = ExportCodeHighlighting::Kind;

// Each kind's opening tag, built once: the class name would otherwise be converted per span.
// `annotation` is the last kind.
std::u16string_view openingTag(Kind kind) {
  static const auto tags = [] {
    std::array<std::u16string, static_cast<std::size_t>(Kind::annotation) + 1> built;
    for (std::size_t k = 0; k < built.size(); ++k) {
      built[k] = u"<span class=\"tok-";
      HTMLEscaping::appendPlain(built[k], caseName(static_cast<Kind>(k)));
      built[k] += u"\">";
    }
    return built;
  }();
  return tags.at(static_cast<std::size_t>(kind));
}

// A span is closed at each line feed and opened again after it, so every line stands alone;
// pieces left empty get no element.
void appendSpan(std::u16string& out, std::u16string_view text, Kind kind) {
  while (true) {
    std::size_t feed = UnitSearch::find<u'\n'>(text);
    std::u16string_view piece = text.substr(0, feed);
    if (!piece.empty()) {
      out += openingTag(kind);
      HTMLEscaping::append(out, piece);
      out += u"</span>";
    }
    if (feed == text.size()) return;
    out += u'\n';
    text.remove_prefix(feed + 1);
  }
}

}  // namespace

std::u16string_view languageClass(const std::optional<std::u16string>& language) {
  if (!language) return {};
  std::u16string_view trimmed = Text::trimmed(*language);
  return trimmed.substr(0, trimmed.find(u' '));
}

// Unhighlighted text is escaped as it stands: its line feeds need no element closed.
void append(std::u16string& out, std::u16string_view code, const std::optional<std::u16string>& language) {
  out += u"<pre><code";
  if (std::u16string_view word = languageClass(language); !word.empty()) {
    out += u" class=\"language-";
    HTMLEscaping::append(out, word);
    out += u'"';
  }
  out += u'>';
  std::size_t position = 0;
  for (const auto& span : ExportCodeHighlighting::spans(code, language)) {
    HTMLEscaping::append(out, code.substr(position, span.range.location - position));
    appendSpan(out, code.substr(span.range.location, span.range.length), span.kind);
    position = span.range.end();
  }
  HTMLEscaping::append(out, code.substr(position));
  out += u"</code></pre>\n";
}

}  // namespace CodeWriter
