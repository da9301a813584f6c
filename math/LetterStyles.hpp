// Letter styles (\mathbb, \mathbf, ...) as Unicode mathematical alphanumeric characters, which
// browsers draw from the math font; `mathvariant` other than "normal" is not honoured.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class LetterStyle : std::uint8_t {
  automatic,  // letters italic, digits upright: no change
  upright,    // \mathrm, \text: the characters as they are, written upright
  bold,
  italic,
  boldItalic,
  script,
  boldScript,
  fraktur,
  boldFraktur,
  doubleStruck,
  sansSerif,
  sansSerifBold,
  sansSerifItalic,
  sansSerifBoldItalic,
  monospace,
};

namespace LetterStyles {

// The character in the style, or the character itself when the style has none for it.
char32_t styled(char32_t c, LetterStyle style);
// The text with each of its characters in the style.
std::u16string styledText(std::u16string_view text, LetterStyle style);

// The style a font command selects (mathbb, textbf, bf, ...), if it is one.
bool named(std::u16string_view command, LetterStyle& style);

}  // namespace LetterStyles
