// Joins neighbouring inline elements of the same style, so "<strong>a</strong><strong>b</strong>"
// reads "<strong>ab</strong>".
#pragma once

#include <cstddef>
#include <string>

namespace ElementMerging {

// For each style element in the order of the merge's passes, removes every "</t><t>" from
// out[start...], one left-to-right pass each, as a text search that resumes after each removal would.
void mergeAdjacentElements(std::u16string& out, std::size_t start);

}  // namespace ElementMerging
