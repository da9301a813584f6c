#include "highlight/IncludeScanner.hpp"

#include "platform/UnitSearch.hpp"

namespace IncludeScanner {

std::vector<TextRange> matches(std::u16string_view code) {
  constexpr std::u16string_view directive = u"#include ";
  std::vector<TextRange> result;
  std::size_t from = 0;    // where the next match may start
  std::size_t closer = 0;  // the first '>' or '"' at or after `searchedFrom`
  std::size_t searchedFrom = 1;
  for (std::size_t found = UnitSearch::find(code, 0, directive); found != std::u16string_view::npos;
       found = UnitSearch::find(code, found + 1, directive)) {
    std::size_t path = found + directive.size();
    if (path < from || path >= code.size() || (code[path] != u'<' && code[path] != u'"')) continue;
    if (path + 1 < searchedFrom || path + 1 > closer) {
      searchedFrom = path + 1;
      closer = UnitSearch::findAny<2>(code, searchedFrom, {u'>', u'"'});
      if (closer == std::u16string_view::npos) break;
    }
    if (closer == path + 1) continue;  // the path needs at least one character
    result.push_back({path, closer + 1 - path});
    from = closer + 1;
  }
  return result;
}

}  // namespace IncludeScanner
