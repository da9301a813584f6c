// The keyword lists of the highlighter: one common list and extra lists per language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "highlight/KeywordSet.hpp"

namespace KeywordTables {

// The words for a normalized language name: its own list, the list it inherits
// (C for C++, JavaScript for TypeScript) and the common list; deduplicated and sorted ascending.
const KeywordSet& keywords(std::u16string_view language);

// "\b(?:" + the words joined by "|" + ")\b".
std::u16string pattern(std::u16string_view language);

}  // namespace KeywordTables
