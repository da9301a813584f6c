// Base64 with the standard alphabet and padding, no line breaks.
#pragma once

#include <string>
#include <string_view>

namespace Base64 {
std::string encode(std::string_view bytes);
// Appends the encoding straight into a UTF-16 page, with no intermediate copy.
void appendEncoded(std::u16string& out, std::string_view bytes);
}  // namespace Base64
