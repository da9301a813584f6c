// The converter behind `--math`: TeX source to one MathML Core <math> element.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace TeXToMathML {

// Longer formulas are left as source without being read.
constexpr std::size_t maximumSourceBytes = 65536;

// The <math> element for a formula, or nothing when any part of it cannot be converted.
std::optional<std::u16string> convert(std::u16string_view tex, bool isInline);

}  // namespace TeXToMathML
