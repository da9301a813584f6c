// Numbers as the page writes them.
#pragma once

#include <string>

namespace NumberFormat {

// C's "%.<digits>f", independent of the process locale.
std::string fixed(double value, int digits);

}  // namespace NumberFormat
