// The image element of rendered math.
#pragma once

#include <string>
#include <string_view>

#include "html/MarkdownHTMLWriter.hpp"

namespace MathTag {

void append(std::u16string& out, const MarkdownHTMLWriter::MathImage& image, std::u16string_view latex,
            bool isInline);

}  // namespace MathTag
