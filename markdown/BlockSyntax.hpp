// Line tests of the block parser: headings, thematic breaks, math openers, block starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "markdown/ExportDocument.hpp"

namespace ExportMarkdownParser {

struct ATXHeadingParts {
  std::int64_t level;
  std::u16string_view text;  // trimmed, closing hashes removed; a view into the line
};

// The level and text of an ATX heading on an already trimmed line, without parsing the text.
std::optional<ATXHeadingParts> atxHeadingParts(std::u16string_view trimmedLine);

// A heading block for an already trimmed line.
std::optional<ExportBlock> parseATXHeading(std::u16string_view trimmedLine);

// Three or more of one of "-", "*", "_", spaces between them allowed (tabs not), on a trimmed line.
bool isThematicBreak(std::u16string_view trimmedLine);

// "$$" or "\[" at the start of a trimmed line.
bool opensMathBlock(std::u16string_view trimmedLine);

// A trimmed line that is not empty and holds only "=": the one setext underline.
bool isSetextUnderline(std::u16string_view trimmedLine);

// startsNewBlock for a line whose trimmed form is already at hand.
bool startsNewBlock(std::u16string_view line, std::u16string_view trimmedLine);

}  // namespace ExportMarkdownParser
