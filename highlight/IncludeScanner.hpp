// Finds the matches of "(?m)(?<=#include )[<"][^>"]+[>"]" without the regular-expression
// engine. The engine rescans to the end of the code from every unclosed path; once no closing
// character follows, none follows any later path either, and the scan stops.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace IncludeScanner {

std::vector<TextRange> matches(std::u16string_view code);

}  // namespace IncludeScanner
