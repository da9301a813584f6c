#include "highlight/DelimitedScanner.hpp"

namespace DelimitedScanner {

std::vector<TextRange> matches(std::u16string_view code, std::u16string_view opener, std::u16string_view closer) {
  std::vector<TextRange> result;
  std::size_t from = 0;
  while (true) {
    std::size_t open = code.find(opener, from);
    if (open == std::u16string_view::npos) break;
    std::size_t close = code.find(closer, open + opener.size());
    if (close == std::u16string_view::npos) break;
    std::size_t end = close + closer.size();
    result.push_back({open, end - open});
    from = end;
  }
  return result;
}

}  // namespace DelimitedScanner
