#include "highlight/ExportCodeHighlighting.hpp"

#include <algorithm>

namespace ExportCodeHighlighting {

std::vector<AcceptedSpan> spans(std::u16string_view code, const std::optional<std::u16string>& language) {
  auto planned = VelkDarkSyntaxHighlighter::makePlan(code, language).spans;
  // Stable, so on equal locations the pass that ran first wins. Many blocks plan only a few
  // spans, which an insertion sort orders without the merge sort's buffer.
  auto byLocation = [](const auto& a, const auto& b) { return a.range.location < b.range.location; };
  if (planned.size() <= 16) {
    for (auto it = planned.begin(); it != planned.end(); ++it)
      std::rotate(std::upper_bound(planned.begin(), it, *it, byLocation), it, std::next(it));
  } else {
    std::stable_sort(planned.begin(), planned.end(), byLocation);
  }
  std::vector<AcceptedSpan> accepted;
  accepted.reserve(planned.size());
  std::size_t position = 0;
  for (const auto& span : planned) {
    const auto& range = span.range;
    if (range.location >= position && range.length > 0 && range.end() <= code.size()) {
      accepted.push_back({range, span.kind});
      position = range.end();
    }
  }
  return accepted;
}

namespace {

// Adds text to the lines under construction: a line feed starts a new line, and every
// non-empty piece between line feeds becomes one segment.
void append(std::vector<std::vector<Segment>>& lines, std::u16string_view text, std::optional<Kind> kind) {
  while (true) {
    std::size_t feed = text.find(u'\n');
    std::u16string_view piece = text.substr(0, feed);
    if (!piece.empty()) lines.back().push_back({std::u16string(piece), kind});
    if (feed == std::u16string_view::npos) return;
    lines.emplace_back();
    text.remove_prefix(feed + 1);
  }
}

}  // namespace

std::vector<std::vector<Segment>> lines(std::u16string_view code, const std::optional<std::u16string>& language) {
  std::vector<std::vector<Segment>> result(1);
  result.reserve(static_cast<std::size_t>(std::count(code.begin(), code.end(), u'\n')) + 1);
  std::size_t position = 0;
  for (const auto& span : spans(code, language)) {
    if (position < span.range.location)
      append(result, code.substr(position, span.range.location - position), std::nullopt);
    append(result, code.substr(span.range.location, span.range.length), span.kind);
    position = span.range.end();
  }
  if (position < code.size()) append(result, code.substr(position), std::nullopt);
  return result;
}

}  // namespace ExportCodeHighlighting
