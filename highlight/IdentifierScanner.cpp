#include "highlight/IdentifierScanner.hpp"

#include <algorithm>

#include "highlight/EngineClasses.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace {

using EngineClasses::isASCIIWord;

// Inside a run of ASCII word characters there is no word boundary, and a pattern that ends
// in a boundary or a lookahead for a non-word character cannot end inside one: only whole
// runs can match. Visits each run [start, end) that begins at a boundary.
template <typename Visit>
void forEachRun(std::u16string_view code, const Visit& visit) {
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
    visit(start, i);
  }
}

bool endsAtBoundary(std::u16string_view code, std::size_t end) {
  return end == code.size() || code[end] < 128 || EngineClasses::isWordBoundary(code, end);
}

}  // namespace

namespace IdentifierScanner {

std::vector<TextRange> keywords(std::u16string_view code, const KeywordSet& words) {
  std::vector<TextRange> result;
  forEachRun(code, [&](std::size_t start, std::size_t end) {
    if (words.contains(code.substr(start, end - start)) && endsAtBoundary(code, end))
      result.push_back({start, end - start});
  });
  return result;
}

std::vector<TextRange> functionNames(std::u16string_view code) {
  std::vector<TextRange> result;
  forEachRun(code, [&](std::size_t start, std::size_t end) {
    if (code[start] >= u'0' && code[start] <= u'9') return;
    std::size_t next = EngineClasses::skipSpaces(code, end);
    if (next < code.size() && code[next] == u'(') result.push_back({start, end - start});
  });
  return result;
}

std::vector<TextRange> typeNames(std::u16string_view code) {
  std::vector<TextRange> result;
  forEachRun(code, [&](std::size_t start, std::size_t end) {
    if (code[start] < u'A' || code[start] > u'Z') return;
    if (endsAtBoundary(code, end)) result.push_back({start, end - start});
  });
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
