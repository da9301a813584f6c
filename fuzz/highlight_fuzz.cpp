// The highlighter on arbitrary code: the first byte picks the language, and the segments of
// every line, joined with line feeds, must give back the code exactly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "highlight/ExportCodeHighlighting.hpp"
#include "platform/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::array<const char16_t*, 16> languages{
      u"", u"c", u"cpp", u"csharp", u"go", u"java", u"js", u"kotlin", u"python", u"ruby", u"rust",
      u"swift", u"ts", u"bash", u"html", u"css"};
  if (size == 0) return 0;
  std::optional<std::u16string> language;
  if (data[0] % 17 != 16) language = languages[data[0] % 17 % languages.size()];
  std::u16string code = Text::decodeUTF8Repairing(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::u16string joined;
  bool first = true;
  for (const auto& line : ExportCodeHighlighting::lines(code, language)) {
    if (!first) joined += u'\n';
    first = false;
    for (const auto& segment : line) joined += segment.text;
  }
  if (joined != code) __builtin_trap();
  return 0;
}
