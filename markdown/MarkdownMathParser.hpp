// Finds TeX-style math in running text: four delimiter pairs, code shielded, prices left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Regex.hpp"

// `inline` is spelled inlineMath: the plain word is reserved in C++.
enum class MarkdownMathKind { inlineMath, block };

struct MarkdownMathExpression {
  MarkdownMathKind kind;
  TextRange sourceRange;
  TextRange contentRange;
  TextRange openingDelimiterRange;
  TextRange closingDelimiterRange;
  std::u16string latex;  // the content trimmed of white space and line breaks; never empty
  bool operator==(const MarkdownMathExpression&) const = default;
};

namespace MarkdownMathParser {

// Whether the text holds an opening delimiter at all; without one it holds no math.
bool mayHoldMath(std::u16string_view text);

// Expressions in source order, never overlapping. Ranges count UTF-16 code units.
std::vector<MarkdownMathExpression> parse(std::u16string_view text, std::vector<TextRange> excluding = {});

// Fenced blocks and inline code spans, where delimiters mean nothing.
std::vector<TextRange> codeRanges(std::u16string_view text);
// Inline code spans within one line's content [start, end).
std::vector<TextRange> inlineCodeRanges(std::u16string_view text, std::size_t start, std::size_t end);

// Ranges sorted by location, with overlapping and touching ones merged; empty ones dropped.
std::vector<TextRange> normalizedRanges(std::vector<TextRange> ranges);

}  // namespace MarkdownMathParser
