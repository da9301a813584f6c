// Mermaid sources through the parser, the layouts and the drawing: no crash, no hang, no leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "diagram/MermaidRenderer.hpp"
#include "platform/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string source =
      Text::decodeUTF8Repairing(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)MermaidRenderer::svg(source);
  return 0;
}
