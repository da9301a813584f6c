// Resolves the planner's overlapping spans and cuts the code into lines of segments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/VelkDarkSyntaxHighlighter.hpp"

namespace ExportCodeHighlighting {

using Kind = VelkDarkSyntaxHighlighter::HighlightPlan::Span::Kind;

struct Segment {
  std::u16string text;  // never empty, never holds a line feed
  std::optional<Kind> kind;
  bool operator==(const Segment&) const = default;
};

struct AcceptedSpan {
  TextRange range;
  Kind kind;
  bool operator==(const AcceptedSpan&) const = default;
};

std::vector<AcceptedSpan> spans(std::u16string_view code, const std::optional<std::u16string>& language);
std::vector<std::vector<Segment>> lines(std::u16string_view code, const std::optional<std::u16string>& language);

}  // namespace ExportCodeHighlighting
