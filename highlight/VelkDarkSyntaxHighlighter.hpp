// Classifies the text of a code block into candidate token spans by regular-expression passes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

struct VelkDarkSyntaxHighlighter {
  struct HighlightPlan {
    struct Span {
      enum class Kind { comment, string, escape, keyword, function, type, number, annotation };
      TextRange range;
      Kind kind;
      bool operator==(const Span&) const = default;
    };
    std::int64_t utf16Length = 0;
    std::vector<Span> spans;
    bool operator==(const HighlightPlan&) const = default;
  };
  using Kind = HighlightPlan::Span::Kind;

  struct CommentPattern {
    std::u16string_view pattern;
    std::uint32_t options;
  };

  static HighlightPlan makePlan(std::u16string_view code, const std::optional<std::u16string>& language);

  // The language label, lower-cased and trimmed, with its aliases mapped to one name.
  static std::u16string normalize(const std::optional<std::u16string>& label);
  // Sorted by location, with overlapping and touching ranges joined.
  static std::vector<TextRange> merged(std::vector<TextRange> ranges);
  // Whether a non-empty range shares a code unit with a range of a merged list.
  static bool collides(TextRange range, const std::vector<TextRange>& merged);
  static std::vector<CommentPattern> commentPatterns(std::u16string_view language);
  // Appends a span of `kind` for every match of the pattern that does not collide with `excluding`.
  static void appendRanges(std::u16string_view pattern, Kind kind, std::u16string_view code,
                           const std::vector<TextRange>& excluding, std::vector<HighlightPlan::Span>& to);
  static void appendRanges(const std::vector<TextRange>& matches, Kind kind, const std::vector<TextRange>& excluding,
                           std::vector<HighlightPlan::Span>& to);
};

// The kind's case name, as the page's class names use it.
const char* caseName(VelkDarkSyntaxHighlighter::HighlightPlan::Span::Kind kind);
