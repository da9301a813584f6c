// The one HTML escaping routine, appending straight into the page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "html/StagedPage.hpp"

namespace HTMLEscaping {

// Appends text with & < > " ' replaced by their references; safe in text and quoted attributes.
void append(std::u16string& out, std::u16string_view text);

// The same for one code unit.
void appendCharacter(std::u16string& out, char16_t c);

// The most units one unit of text takes escaped.
constexpr std::size_t widest = 6;

// Writes text escaped at `to`, which has room for `widest` units for each of its units and
// eight more, and returns the end of what it wrote. Units up to `readable` may be read (eight
// at a time, past the text's end); what is written past the returned end is scratch.
char16_t* written(char16_t* to, std::u16string_view text, const char16_t* readable);

// The same through a staged page, in pieces that fit its buffer.
void append(StagedPage& page, std::u16string_view text, const char16_t* readable);

// Appends ASCII or UTF-8 text that needs no escaping (tag names, numbers, class names).
void appendPlain(std::u16string& out, std::string_view utf8);

}  // namespace HTMLEscaping
