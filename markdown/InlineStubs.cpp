// Minimal inline stages that keep the pipeline whole until the full parsers land.
#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"

namespace ExportMarkdownParser {
std::u16string resolvingExtensions(std::u16string_view text) { return std::u16string(text); }
}  // namespace ExportMarkdownParser

