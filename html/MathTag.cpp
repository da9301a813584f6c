#include "html/MathTag.hpp"

#include "html/HTMLEscaping.hpp"
#include "html/NumberFormat.hpp"
#include "platform/Base64.hpp"

namespace MathTag {

void append(std::u16string& out, const MarkdownHTMLWriterOptions::MathImage& image, std::u16string_view latex,
            bool isInline) {
  out += isInline ? u"<img class=\"math-inline\" " : u"<img class=\"math-block\" ";
  out += u"src=\"data:image/png;base64,";
  Base64::appendEncoded(out, image.png);
  out += u"\" width=\"";
  HTMLEscaping::appendPlain(out, NumberFormat::fixed(image.width, 1));
  out += u"\" height=\"";
  HTMLEscaping::appendPlain(out, NumberFormat::fixed(image.height, 1));
  out += u"\" alt=\"";
  HTMLEscaping::append(out, latex);
  out += u"\">";
}

}  // namespace MathTag
