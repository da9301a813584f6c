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
  };

  static HighlightPlan makePlan(std::u16string_view code, const std::optional<std::u16string>& language);
};

// The kind's case name, as the page's class names use it.
const char* caseName(VelkDarkSyntaxHighlighter::HighlightPlan::Span::Kind kind);
