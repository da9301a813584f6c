#include "highlight/PatternMatches.hpp"

#include <algorithm>

#include "highlight/DelimitedScanner.hpp"
#include "highlight/IdentifierScanner.hpp"
#include "highlight/IncludeScanner.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/LineStartScanner.hpp"
#include "highlight/NumberScanner.hpp"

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
  namespace Patterns = HighlightPatterns;
  if (group == 0 && pattern == Patterns::blockComment) return DelimitedScanner::matches(code, u"/*", u"*/");
  if (group == 0 && pattern == Patterns::markupComment) return DelimitedScanner::matches(code, u"<!--", u"-->");
  if (group == 0 && pattern == Patterns::function) return IdentifierScanner::functionNames(code);
  if (group == 0 && pattern == Patterns::type) return IdentifierScanner::typeNames(code);
  if (group == 0 && pattern == Patterns::annotation) return IdentifierScanner::annotations(code);
  if (group == 0 && pattern == Patterns::number) return NumberScanner::numbers(code);
  if (group == 0 && pattern == Patterns::cssNumber && options == 0) return NumberScanner::cssNumbers(code);
  if (group == 0 && pattern == Patterns::lineComment && options == Regex::anchorsMatchLines)
    return DelimitedScanner::toLineEnd(code, u"//");
  if (group == 0 && pattern == Patterns::hashComment && options == Regex::anchorsMatchLines)
    return DelimitedScanner::toLineEnd(code, u"#");
  if (group == 0 && pattern == Patterns::include) return IncludeScanner::matches(code);
  if (group == 0 && pattern == Patterns::directive) return LineStartScanner::directives(code);
  if (group == 1 && pattern == Patterns::cssSelector) return LineStartScanner::cssSelectors(code);
  if (group == 1 && pattern == Patterns::cssProperty) return LineStartScanner::cssProperties(code);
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
