#include "highlight/DelimitedScanner.hpp"

#include "highlight/EngineClasses.hpp"
#include "platform/UnitSearch.hpp"

namespace DelimitedScanner {

std::vector<TextRange> matches(std::u16string_view code, std::u16string_view opener, std::u16string_view closer) {
  std::vector<TextRange> result;
  std::size_t from = 0;
  while (true) {
    std::size_t open = UnitSearch::find(code, from, opener);
    if (open == std::u16string_view::npos) break;
    std::size_t close = UnitSearch::find(code, open + opener.size(), closer);
    if (close == std::u16string_view::npos) break;
    std::size_t end = close + closer.size();
    result.push_back({open, end - open});
    from = end;
  }
  return result;
}

std::vector<TextRange> toLineEnd(std::u16string_view code, std::u16string_view opener) {
  std::vector<TextRange> result;
  for (std::size_t open = UnitSearch::find(code, 0, opener); open != std::u16string_view::npos;
       open = UnitSearch::find(code, open, opener)) {
    std::size_t end = UnitSearch::find<u'\n', u'\v', u'\f', u'\r', u'\u0085', u'\u2028', u'\u2029'>(
        code, open + opener.size());
    result.push_back({open, end - open});
    open = end;
  }
  return result;
}

}  // namespace DelimitedScanner
