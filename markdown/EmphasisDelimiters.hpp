// The emphasis delimiters: each one's marker, the styles it gives its content and where it opens.
#pragma once

#include <array>
#include <string_view>

#include "markdown/ExportDocument.hpp"

namespace ExportInlineParser {

struct EmphasisDelimiter {
  std::u16string_view marker;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool highlight = false;
  // False where a letter or digit just before the marker leaves it text, as in snake_case names.
  bool opensAfterWord = true;

  // Adds the delimiter's styles to those the content inherits.
  void style(ExportRun& run) const {
    if (bold) run.bold = true;
    if (italic) run.italic = true;
    if (strike) run.strike = true;
    if (highlight) run.highlight = true;
  }
};

// In the order in which they are tried at a position: a marker before any that is its prefix.
inline constexpr std::array<EmphasisDelimiter, 7> emphasisDelimiters{{
    {.marker = u"***", .bold = true, .italic = true},
    {.marker = u"**", .bold = true},
    {.marker = u"__", .bold = true},
    {.marker = u"~~", .strike = true},
    {.marker = u"==", .highlight = true},
    {.marker = u"*", .italic = true},
    {.marker = u"_", .italic = true, .opensAfterWord = false},
}};

}  // namespace ExportInlineParser
