// Canonical decomposition, for keys that must compare by canonical equivalence.
#pragma once

#include <string>
#include <string_view>

namespace Normalization {

// NFD: two texts are canonically equivalent exactly when their decompositions are equal.
std::u16string decomposed(std::u16string_view text);

}  // namespace Normalization
