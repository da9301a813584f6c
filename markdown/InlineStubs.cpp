// Minimal inline stages that keep the pipeline whole until the full parsers land.
#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"

namespace ExportMarkdownParser {
std::u16string resolvingExtensions(std::u16string_view text) { return std::u16string(text); }
}  // namespace ExportMarkdownParser

namespace ExportInlineParser {

ExportRuns parse(std::u16string_view text) {
  ExportRun run;
  run.text = std::u16string(text);
  return {run};
}

std::u16string plainText(const ExportRuns& runs) {
  std::u16string text;
  for (const auto& run : runs) text += run.isLineBreak ? u" " : run.text;
  return text;
}

std::pair<std::u16string, std::vector<std::u16string>> extractingMath(std::u16string_view text) {
  return {std::u16string(text), {}};
}

}  // namespace ExportInlineParser
