// The preview settings decoder: anything decoded encodes and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "preview/QuickLookPreviewSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto settings = QuickLookPreviewSettings::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
  if (settings && QuickLookPreviewSettings::fromJSON(settings->encode().dump()) != settings) __builtin_trap();
  return 0;
}
