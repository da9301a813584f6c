// Math leaves running text as placeholders before inline parsing, so that its underscores and
// asterisks are never read as emphasis.
#include <algorithm>

#include "markdown/ExportInlineParser.hpp"
#include "markdown/MarkdownMathParser.hpp"
#include "platform/Text.hpp"

namespace ExportInlineParser {

std::pair<std::u16string, std::vector<std::u16string>> extractingMath(std::u16string_view text) {
  auto expressions = MarkdownMathParser::parse(text);
  if (expressions.empty()) return {std::u16string(text), {}};
  auto earlier = [](const auto& a, const auto& b) { return a.sourceRange.location < b.sourceRange.location; };
  if (!std::is_sorted(expressions.begin(), expressions.end(), earlier))
    std::stable_sort(expressions.begin(), expressions.end(), earlier);
  std::u16string out;
  out.reserve(text.size());
  std::vector<std::u16string> table;
  std::size_t cursor = 0;
  for (auto& expression : expressions) {
    if (expression.sourceRange.location < cursor) continue;
    out.append(text.substr(cursor, expression.sourceRange.location - cursor));
    out.push_back(u'\uE000');
    out.append(Text::decimal(static_cast<std::int64_t>(table.size())));
    out.push_back(u'\uE001');
    // The parser has trimmed the source already; trimming again would change nothing.
    table.push_back(std::move(expression.latex));
    cursor = expression.sourceRange.end();
  }
  out.append(text.substr(cursor));
  return {std::move(out), std::move(table)};
}

}  // namespace ExportInlineParser
