// The one HTML escaping routine, appending straight into the page.
#pragma once

#include <string>
#include <string_view>

namespace HTMLEscaping {

// Appends text with & < > " ' replaced by their references; safe in text and quoted attributes.
void append(std::u16string& out, std::u16string_view text);

// The same for one code unit.
void appendCharacter(std::u16string& out, char16_t c);

// Appends ASCII or UTF-8 text that needs no escaping (tag names, numbers, class names).
void appendPlain(std::u16string& out, std::string_view utf8);

}  // namespace HTMLEscaping
