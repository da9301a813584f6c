#include "html/CodeWriter.hpp"

#include "highlight/ExportCodeHighlighting.hpp"
#include "html/HTMLEscaping.hpp"
#include "platform/Text.hpp"

namespace CodeWriter {

std::u16string_view languageClass(const std::optional<std::u16string>& language) {
  if (!language) return {};
  std::u16string_view trimmed = Text::trimmed(*language);
  return trimmed.substr(0, trimmed.find(u' '));
}

void append(std::u16string& out, std::u16string_view code, const std::optional<std::u16string>& language) {
  out += u"<pre><code";
  if (std::u16string_view word = languageClass(language); !word.empty()) {
    out += u" class=\"language-";
    HTMLEscaping::append(out, word);
    out += u'"';
  }
  out += u'>';
  bool first = true;
  for (const auto& line : ExportCodeHighlighting::lines(code, language)) {
    if (!first) out += u'\n';
    first = false;
    for (const auto& segment : line) {
      if (!segment.kind) {
        HTMLEscaping::append(out, segment.text);
        continue;
      }
      out += u"<span class=\"tok-";
      HTMLEscaping::appendPlain(out, caseName(*segment.kind));
      out += u"\">";
      HTMLEscaping::append(out, segment.text);
      out += u"</span>";
    }
  }
  out += u"</code></pre>\n";
}

}  // namespace CodeWriter
