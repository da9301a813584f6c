#include "highlight/IdentifierScanner.hpp"

#include <algorithm>

#include "highlight/EngineClasses.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace {

using EngineClasses::isASCIIWord;

bool endsAtBoundary(std::u16string_view code, std::size_t end) {
  return end == code.size() || code[end] < 128 || EngineClasses::isWordBoundary(code, end);
}

}  // namespace

namespace IdentifierScanner {

std::vector<TextRange> wordRuns(std::u16string_view code) {
  std::vector<TextRange> runs;
  // Code holds about one run for every six units; a short block then needs one allocation.
  runs.reserve(std::min<std::size_t>(code.size() / 6 + 4, 1 << 12));
  const std::size_t n = code.size();
  std::size_t i = 0;
  while (i < n) {
    if (!isASCIIWord(code[i])) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < n && isASCIIWord(code[i])) ++i;
    if (start > 0 && code[start - 1] >= 128 && !EngineClasses::isWordBoundary(code, start)) continue;
    runs.push_back({start, i - start});
  }
  return runs;
}

std::vector<TextRange> keywords(std::u16string_view code, const std::vector<TextRange>& runs, const KeywordSet& words) {
  std::vector<TextRange> result;
  for (const auto& run : runs)
    if (words.contains(code.substr(run.location, run.length)) && endsAtBoundary(code, run.end())) result.push_back(run);
  return result;
}

std::vector<TextRange> functionNames(std::u16string_view code, const std::vector<TextRange>& runs) {
  std::vector<TextRange> result;
  for (const auto& run : runs) {
    if (code[run.location] >= u'0' && code[run.location] <= u'9') continue;
    std::size_t next = EngineClasses::skipSpaces(code, run.end());
    if (next < code.size() && code[next] == u'(') result.push_back(run);
  }
  return result;
}

std::vector<TextRange> typeNames(std::u16string_view code, const std::vector<TextRange>& runs) {
  std::vector<TextRange> result;
  for (const auto& run : runs)
    if (code[run.location] >= u'A' && code[run.location] <= u'Z' && endsAtBoundary(code, run.end()))
      result.push_back(run);
  return result;
}

std::vector<TextRange> annotations(std::u16string_view code) {
  std::vector<TextRange> result;
  for (std::size_t at = UnitSearch::find(code, 0, u'@'); at != std::u16string_view::npos;
       at = UnitSearch::find(code, at + 1, u'@')) {
    if (at + 1 == code.size() || !isASCIIWord(code[at + 1]) || (code[at + 1] >= u'0' && code[at + 1] <= u'9')) continue;
    if (at > 0 && EngineClasses::isWordCharacter(Text::scalarBefore(code, at).value)) continue;
    std::size_t end = at + 2;
    while (end < code.size() && isASCIIWord(code[end])) ++end;
    result.push_back({at, end - at});
    at = end - 1;
  }
  return result;
}

}  // namespace IdentifierScanner
