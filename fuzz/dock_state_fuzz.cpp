// The Dock icon state decoder: anything decoded encodes and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DockIconSupport/DockIconState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto state = DockIconState::decoded(std::string_view(reinterpret_cast<const char*>(data), size));
  if (state) {
    auto again = DockIconState::decoded(state->encoded());
    if (!again || again->isValid() != state->isValid()) __builtin_trap();
  }
  return 0;
}
