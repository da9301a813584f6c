// Bytes in, page out: the whole preview after reading.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preview/PreviewProvider.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string page = PreviewProvider::page(PreviewProvider::decodedText(bytes), MarkdownHTMLStyle::fallback(),
                                              u"fuzz", URL::fileURL("/nonexistent/", true));
  if (!std::u16string_view(page).ends_with(u"</html>\n")) __builtin_trap();
  return 0;
}
