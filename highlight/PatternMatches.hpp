// The engine's matches of a highlighter pattern over a code block, as ranges, with bounded work.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

namespace PatternMatches {

// The engine's work on one pattern is bounded by this many steps per code unit, plus a fixed
// allowance; a search that runs out ends the pattern's matches there. Realistic code needs
// a small fraction of it; only backtracking on hostile input reaches it.
inline constexpr std::int64_t stepsPerUnit = 40;
inline constexpr std::int64_t baseSteps = 640'000;

// The engine's matches of `pattern` (compiled with `options`) over the whole code, left to
// right, within the budget; for each, the range of capture group `group`, skipping matches in
// which that group took no part. A pattern that does not compile has no matches.
std::vector<TextRange> find(std::u16string_view pattern, std::uint32_t options, std::u16string_view code,
                            std::size_t group = 0);

}  // namespace PatternMatches
