// The table parser on arbitrary lines: never more lines consumed than given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/MarkdownTableParser.hpp"
#include "platform/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = Text::decodeUTF8Repairing(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
    lines.push_back(std::u16string_view(text).substr(start, end - start));
  lines.push_back(std::u16string_view(text).substr(start));
  auto table = MarkdownTableParser::parseTableLines(lines);
  if (table && (table->consumedLineCount < 2 || static_cast<std::size_t>(table->consumedLineCount) > lines.size()))
    __builtin_trap();
  return 0;
}
