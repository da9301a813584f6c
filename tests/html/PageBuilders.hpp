// Small builders for documents and runs, and UTF-8 views of written pages for readable failures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/MarkdownHTMLWriter.hpp"
#include "markdown/ExportDocument.hpp"
#include "platform/Text.hpp"

namespace page_test {

inline std::string utf8(std::u16string_view text) { return Text::toUTF8(text); }
inline std::u16string u16(std::string_view text) { return Text::fromUTF8(text); }

// Style letters: b bold, i italic, s strike, c code, h highlight.
inline ExportRun run(std::string_view text, std::string_view styles = "") {
  ExportRun r;
  r.text = u16(text);
  for (char s : styles) {
    if (s == 'b') r.bold = true;
    if (s == 'i') r.italic = true;
    if (s == 's') r.strike = true;
    if (s == 'c') r.code = true;
    if (s == 'h') r.highlight = true;
  }
  return r;
}

inline ExportRun linked(ExportRun r, std::string_view target) {
  r.link = URL::parse(target);
  return r;
}

inline ExportRun mathRun(std::string_view latex) {
  ExportRun r;
  r.text = u16(latex);
  r.math = u16(latex);
  return r;
}

inline ExportBlock paragraph(std::string_view text) { return ExportBlock::Paragraph{{run(text)}}; }
inline ExportBlock heading(std::string_view text, std::int64_t level = 1) {
  return ExportBlock::Heading{level, {run(text)}};
}

inline MarkdownHTMLWriter plainWriter() {
  MarkdownHTMLWriter writer;
  writer.style = MarkdownHTMLStyle::fallback();
  return writer;
}

// The text between the main element's opening line and its closing tag.
inline std::string body(const MarkdownHTMLWriter& writer, std::vector<ExportBlock> blocks) {
  std::string page = utf8(writer.html(ExportDocument{std::move(blocks)}));
  const std::string open = "<main class=\"markdown-body\">\n";
  std::size_t start = page.find(open) + open.size();
  return page.substr(start, page.find("</main>") - start);
}

inline std::string body(std::vector<ExportBlock> blocks) { return body(plainWriter(), std::move(blocks)); }

}  // namespace page_test
