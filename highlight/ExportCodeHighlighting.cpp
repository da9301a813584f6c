#include "highlight/ExportCodeHighlighting.hpp"

#include <algorithm>
#include <cstdint>

namespace ExportCodeHighlighting {

namespace {

using Span = VelkDarkSyntaxHighlighter::HighlightPlan::Span;

constexpr unsigned indexBits = 24;

// The planned spans' indexes in location order, equal locations in plan order (the pass that ran
// first wins). Each is sorted as one word, its location above its index: unique keys, so an
// unstable sort of words gives the stable order without the merge sort's buffer and moves of
// whole spans. The scratch is kept from block to block.
const std::vector<std::uint64_t>& locationOrder(const std::vector<Span>& planned) {
  thread_local std::vector<std::uint64_t> keys;
  keys.clear();
  for (std::size_t i = 0; i < planned.size(); ++i)
    keys.push_back((std::uint64_t{planned[i].range.location} << indexBits) | i);
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace

std::vector<AcceptedSpan> spans(std::u16string_view code, const std::optional<std::u16string>& language) {
  auto planned = VelkDarkSyntaxHighlighter::makePlan(code, language).spans;
  std::vector<AcceptedSpan> accepted;
  accepted.reserve(planned.size());
  std::size_t position = 0;
  auto accept = [&](const Span& span) {
    const auto& range = span.range;
    if (range.location >= position && range.length > 0 && range.end() <= code.size()) {
      accepted.push_back({range, span.kind});
      position = range.end();
    }
  };
  // A block's spans and locations fit the keys' fields (a preview reads at most 4 MiB); larger
  // ones are sorted as spans.
  if (planned.size() < (std::size_t{1} << indexBits) && code.size() < (std::size_t{1} << (64 - indexBits))) {
    for (std::uint64_t key : locationOrder(planned)) accept(planned[key & ((std::uint64_t{1} << indexBits) - 1)]);
    return accepted;
  }
  std::stable_sort(planned.begin(), planned.end(),
                   [](const auto& a, const auto& b) { return a.range.location < b.range.location; });
  for (const auto& span : planned) accept(span);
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
