// TeX formulas of any bytes through the math converter: the first byte chooses inline or display.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "math/TeXToMathML.hpp"
#include "platform/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool isInline = data[0] & 1;
  std::u16string tex = Text::decodeUTF8Repairing(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  TeXToMathML::convert(tex, isInline);
  return 0;
}
