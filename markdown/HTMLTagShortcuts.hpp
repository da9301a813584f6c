// Hand-written tests of the inline HTML patterns, answering where the text around a tag is ASCII.
//
// Case folding, "\s" and the letter classes agree with ASCII rules on ASCII text; a character
// beyond ASCII where a name, a literal or white space is read leaves the answer to the engine.
#pragma once

#include "markdown/ExtensionResolutionMatching.hpp"

namespace HTMLTagShortcuts {

using ExtensionResolutionMatching::Answer;
using ExtensionResolutionMatching::Groups;

// <(sub|sup)>([^<]*)</\1>
Answer script(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups);
// <br\s*/?>
Answer lineBreak(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups);
// </?([a-zA-Z][a-zA-Z0-9]*)(\s[^<>]*)?/?>
Answer tag(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups);
// <img\s[^>]*>
Answer image(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups);

// The first match in an ASCII `tag` of \b<name>\s*=\s*(?:"([^"]*)"|'([^']*)'), `name` lowercase
// ASCII: `yes` with the quoted value, `no`, or `engine` for a tag with other characters.
Answer quotedAttribute(std::u16string_view tag, std::u16string_view name, std::u16string_view& value);

}  // namespace HTMLTagShortcuts
