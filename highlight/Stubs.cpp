// Minimal highlighting until the planner lands: no spans, one plain segment per line.
#include "highlight/ExportCodeHighlighting.hpp"

VelkDarkSyntaxHighlighter::HighlightPlan VelkDarkSyntaxHighlighter::makePlan(
    std::u16string_view code, const std::optional<std::u16string>&) {
  return {static_cast<std::int64_t>(code.size()), {}};
}

const char* caseName(VelkDarkSyntaxHighlighter::HighlightPlan::Span::Kind kind) {
  using K = VelkDarkSyntaxHighlighter::HighlightPlan::Span::Kind;
  switch (kind) {
    case K::comment: return "comment";
    case K::string: return "string";
    case K::escape: return "escape";
    case K::keyword: return "keyword";
    case K::function: return "function";
    case K::type: return "type";
    case K::number: return "number";
    case K::annotation: return "annotation";
  }
  return "comment";
}

namespace ExportCodeHighlighting {

std::vector<AcceptedSpan> spans(std::u16string_view, const std::optional<std::u16string>&) { return {}; }

std::vector<std::vector<Segment>> lines(std::u16string_view code, const std::optional<std::u16string>&) {
  std::vector<std::vector<Segment>> result(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= code.size(); ++i) {
    if (i == code.size() || code[i] == u'\n') {
      if (i > start) result.back().push_back({std::u16string(code.substr(start, i - start)), std::nullopt});
      if (i < code.size()) result.emplace_back();
      start = i + 1;
    }
  }
  return result;
}

}  // namespace ExportCodeHighlighting
