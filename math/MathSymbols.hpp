// The named symbols of TeX and the AMS symbol lists, function names, accents and colours.
// The tables are constant and sorted at compile time: nothing is built unless math is converted.
#pragma once

#include <cstdint>
#include <string_view>

namespace MathSymbols {

enum class Kind : std::uint8_t {
  letter,    // an italic identifier (lowercase Greek)
  upright,   // an upright identifier (uppercase Greek)
  ordinary,  // a symbol written as an identifier (infinity, empty set)
  bin,       // binary operator
  rel,       // relation or arrow
  open,
  close,
  punct,
  fence,     // a delimiter that is ordinary outside \left and \right (|, ‖)
  dots,      // ellipses, spaced as TeX's inner atoms
  largeOp,   // limits below and above in display style
  integral,  // limits beside even in display style
};

struct Symbol {
  std::string_view name;
  char32_t code;
  Kind kind;
};

struct Function {
  std::string_view name;
  std::u16string_view text;
  bool limits;  // lim, max: limits below in display style
};

struct Accent {
  std::string_view name;
  char32_t code;
  bool stretchy;
  bool under;
  bool accent;  // false for braces, whose labels are scripts
};

const Symbol* symbol(std::u16string_view name);
const Function* function(std::u16string_view name);
const Accent* accent(std::u16string_view name);

// The precomposed negation of a relation, or 0 when it has none.
char32_t negation(char32_t relation);

// Whether a colour name is one of the CSS named colours.
bool isNamedColour(std::u16string_view name);

}  // namespace MathSymbols
