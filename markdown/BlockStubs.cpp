// Minimal block stages that keep the pipeline whole until the full parsers land.
#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "markdown/MarkdownFrontMatterParser.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {

std::vector<ExportBlock> parseBlocks(std::span<const std::u16string_view> lines) {
  std::vector<ExportBlock> blocks;
  for (auto line : lines) {
    auto t = Text::trimmed(line);
    if (!t.empty()) blocks.push_back(ExportBlock::Paragraph{ExportInlineParser::parse(t)});
  }
  return blocks;
}

bool startsNewBlock(std::u16string_view) { return false; }
std::optional<std::pair<std::u16string, std::u16string>> standaloneImage(std::u16string_view) {
  return std::nullopt;
}
std::u16string strippingHTMLComments(std::u16string_view text) { return std::u16string(text); }

}  // namespace ExportMarkdownParser

namespace ExportInlineParser {
std::u16string destination(std::u16string_view raw) { return std::u16string(Text::trimmed(raw)); }
}  // namespace ExportInlineParser

namespace MarkdownCodeFenceSyntax {
std::optional<MarkdownCodeFenceToken> token(std::u16string_view, bool) { return std::nullopt; }
}  // namespace MarkdownCodeFenceSyntax

namespace MermaidParser {
bool isMermaidLanguage(const std::optional<std::u16string>&) { return false; }
}  // namespace MermaidParser

namespace MarkdownFrontMatterParser {
std::optional<MarkdownFrontMatter> parse(std::u16string_view) { return std::nullopt; }
std::size_t openingDelimiterLocation(std::u16string_view) { return 0; }
}  // namespace MarkdownFrontMatterParser
