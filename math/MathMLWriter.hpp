// A formula's tree as one <math> element: the presentation, and the source as its annotation.
#pragma once

#include <string>
#include <string_view>

#include "math/MathTree.hpp"

namespace MathMLWriter {

void append(std::u16string& out, const MathTree& tree, std::u16string_view source, bool display);

}  // namespace MathMLWriter
