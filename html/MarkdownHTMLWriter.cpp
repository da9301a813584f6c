#include "html/MarkdownHTMLWriter.hpp"

// Minimal page until the full writer lands: the fixed template around escaped paragraphs.
std::u16string MarkdownHTMLWriter::html(const ExportDocument& document) const {
  std::u16string body;
  for (const auto& block : document.blocks) {
    if (auto* p = std::get_if<ExportBlock::Paragraph>(&block.value)) {
      body += u"<p>";
      for (const auto& run : p->runs) body += escape(run.text);
      body += u"</p>\n";
    }
  }
  return u"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         u"<meta name=\"generator\" content=\"Quorvel\">\n<title>" +
         escape(title) + u"</title>\n<style>\n\n</style>\n</head>\n<body>\n<main class=\"markdown-body\">\n" +
         body + u"</main>\n</body>\n</html>\n";
}

std::u16string MarkdownHTMLWriter::escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}
