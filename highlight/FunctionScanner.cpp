#include "highlight/FunctionScanner.hpp"

#include "highlight/EngineClasses.hpp"

namespace {

bool isASCIIWord(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

namespace FunctionScanner {

std::vector<TextRange> matches(std::u16string_view code) {
  std::vector<TextRange> result;
  const std::size_t n = code.size();
  std::size_t i = 0;
  while (i < n) {
    if (!isASCIIWord(code[i])) {
      ++i;
      continue;
    }
    // Inside a run of ASCII word characters there is no boundary, and a shorter name would be
    // followed by a word character instead of the parenthesis: only whole runs that start with
    // a letter or underscore can match.
    std::size_t start = i;
    while (i < n && isASCIIWord(code[i])) ++i;
    if (code[start] >= u'0' && code[start] <= u'9') continue;
    if (start > 0 && code[start - 1] >= 128 && !EngineClasses::isWordBoundary(code, start)) continue;
    std::size_t next = EngineClasses::skipSpaces(code, i);
    if (next < n && code[next] == u'(') result.push_back({start, i - start});
  }
  return result;
}

}  // namespace FunctionScanner
