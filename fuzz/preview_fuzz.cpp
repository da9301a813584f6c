// Bytes in, page out: the whole preview after reading. The page written straight in UTF-8 must
// be the UTF-16 page, encoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "html/MarkdownHTMLWriter.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MarkdownHTMLWriter writer;
  writer.style = MarkdownHTMLStyle::fallback();
  writer.title = u"fuzz";
  writer.baseURL = URL::fileURL("/nonexistent/", true);
  ExportDocument document{PreviewProvider::blocks(PreviewProvider::decodedText(bytes))};
  std::u16string page = writer.html(document);
  if (!std::u16string_view(page).ends_with(u"</html>\n")) __builtin_trap();
  if (writer.htmlUTF8(document) != Text::toUTF8(page)) __builtin_trap();
  return 0;
}
