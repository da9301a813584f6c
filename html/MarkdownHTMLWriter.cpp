#include "html/MarkdownHTMLWriter.hpp"

#include "html/Anchors.hpp"
#include "html/BlockWriter.hpp"
#include "html/HTMLEscaping.hpp"
#include "html/ImageSources.hpp"
#include "html/Stylesheet.hpp"
#include "platform/Text.hpp"

namespace {

constexpr std::u16string_view pageStart =
    u"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    u"<meta name=\"generator\" content=\"Quorvel\">\n<title>";
constexpr std::u16string_view afterTitle = u"</title>\n<style>\n";
constexpr std::u16string_view afterStylesheet =
    u"\n</style>\n</head>\n<body>\n<main class=\"markdown-body\">\n";
constexpr std::u16string_view pageEnd = u"</main>\n</body>\n</html>\n";

// Realistic pages are 1.8 (prose) to 3.3 (code, tables) times their source. Reserving more than
// is written costs only address space: pages of memory are only taken when first written.
constexpr std::size_t pagePerSourceCharacter = 4;
constexpr std::size_t headRoom = 16384;  // head, stylesheet and a small page without a hint

}  // namespace

// One buffer for the whole page: the body is written in place after the head.
std::u16string MarkdownHTMLWriter::html(const ExportDocument& document) const {
  std::u16string page;
  page.reserve(headRoom + sourceLengthHint * pagePerSourceCharacter);
  appendHead(page);
  BlockWriter(*this, page).append(document.blocks);
  page += pageEnd;
  return page;
}

// Each top-level block is written in UTF-16 and then encoded onto the page. Every block's text
// starts and ends with markup, so no surrogate pair is ever split between two pieces and the
// bytes are those of encoding the whole page at once. Once an image has been embedded, later
// ones may be copied from the text written before, which then stays until the end.
std::string MarkdownHTMLWriter::htmlUTF8(const ExportDocument& document) const {
  std::string page;
  page.reserve(headRoom + sourceLengthHint * pagePerSourceCharacter);
  std::u16string piece;
  appendHead(piece);
  BlockWriter blocks(*this, piece);
  for (const ExportBlock& block : document.blocks) {
    if (!blocks.keepsWrittenText()) {
      Text::appendUTF8(page, piece);
      piece.clear();
    }
    blocks.append({&block, 1});
  }
  piece += pageEnd;
  Text::appendUTF8(page, piece);
  return page;
}

void MarkdownHTMLWriter::appendHead(std::u16string& page) const {
  page += pageStart;
  HTMLEscaping::append(page, title);
  page += afterTitle;
  Stylesheet::append(page, style);
  if (renderMathMarkup) Stylesheet::appendMathMarkupRules(page);
  page += afterStylesheet;
}

std::u16string MarkdownHTMLWriter::stylesheet() const {
  std::u16string css;
  Stylesheet::append(css, style);
  if (renderMathMarkup) Stylesheet::appendMathMarkupRules(css);
  return css;
}

std::u16string MarkdownHTMLWriter::imageSource(std::u16string_view reference) const {
  std::u16string value;
  ImageEmbedding(*this, value).appendSource(reference, false);
  return value;
}

std::u16string MarkdownHTMLWriter::escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  HTMLEscaping::append(out, text);
  return out;
}

std::u16string MarkdownHTMLWriter::uniqueAnchor(std::u16string_view text, AnchorTable& used) {
  return Anchors::uniqueAnchor(text, used);
}

std::optional<URL> MarkdownHTMLWriter::localImageURL(std::u16string_view reference,
                                                     const std::optional<URL>& folder) {
  return ImageSources::localImageURL(reference, folder);
}

bool MarkdownHTMLWriter::isAllowedImage(const URL& file, const URL& folder) {
  return ImageSources::isAllowedImage(file, folder);
}

std::string MarkdownHTMLWriter::mimeType(const URL& url) { return std::string(ImageSources::mimeType(url)); }
