#include "html/NumberFormat.hpp"

#include <array>
#include <charconv>

namespace NumberFormat {

std::string fixed(double value, int digits) {
  std::array<char, 400> buffer{};  // room for any double in fixed notation with a few digits
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, digits);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace NumberFormat
