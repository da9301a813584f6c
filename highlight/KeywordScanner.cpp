#include "highlight/KeywordScanner.hpp"

#include <algorithm>

#include "highlight/EngineClasses.hpp"

namespace {

bool isASCIIWord(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool contains(const std::vector<std::u16string>& words, std::u16string_view run) {
  auto found = std::lower_bound(words.begin(), words.end(), run,
                                [](const std::u16string& word, std::u16string_view key) { return word < key; });
  return found != words.end() && *found == run;
}

}  // namespace

namespace KeywordScanner {

std::vector<TextRange> matches(std::u16string_view code, const std::vector<std::u16string>& words) {
  std::size_t longest = 0;
  for (const auto& word : words) longest = std::max(longest, word.size());
  std::vector<TextRange> result;
  const std::size_t n = code.size();
  std::size_t i = 0;
  while (i < n) {
    if (!isASCIIWord(code[i])) {
      ++i;
      continue;
    }
    // A keyword is all word characters, so a match is a whole maximal ASCII word run:
    // within the run there is no boundary. Only the run's edges need the engine's rule,
    // and only where they meet a non-ASCII character.
    std::size_t start = i;
    while (i < n && isASCIIWord(code[i])) ++i;
    std::size_t length = i - start;
    if (length > longest || !contains(words, code.substr(start, length))) continue;
    bool boundaryBefore = start == 0 || code[start - 1] < 128 || EngineClasses::isWordBoundary(code, start);
    bool boundaryAfter = i == n || code[i] < 128 || EngineClasses::isWordBoundary(code, i);
    if (boundaryBefore && boundaryAfter) result.push_back({start, length});
  }
  return result;
}

}  // namespace KeywordScanner
