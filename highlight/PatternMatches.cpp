#include "highlight/PatternMatches.hpp"

#include <algorithm>

namespace {

std::int32_t timeLimit(std::size_t length) {
  // The engine counts its limit in units of 10,000 steps.
  std::int64_t steps = PatternMatches::baseSteps + PatternMatches::stepsPerUnit * static_cast<std::int64_t>(length);
  return static_cast<std::int32_t>(std::min<std::int64_t>(steps / 10'000 + 1, INT32_MAX));
}

}  // namespace

namespace PatternMatches {

std::vector<TextRange> find(std::u16string_view pattern, std::uint32_t options, std::u16string_view code,
                            std::size_t group) {
  std::vector<TextRange> result;
  Regex regex(pattern, options);
  regex.setTimeLimit(timeLimit(code.size()));
  regex.enumerateMatches(code, [&](const RegexMatch& match) {
    if (group < match.groups.size() && match.groups[group].found()) result.push_back(match.groups[group]);
    return true;
  });
  return result;
}

}  // namespace PatternMatches
