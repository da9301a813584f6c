// The image element of rendered math.
#pragma once

#include <string>
#include <string_view>

#include "html/MarkdownHTMLWriterOptions.hpp"

namespace MathTag {

void append(std::u16string& out, const MarkdownHTMLWriterOptions::MathImage& image, std::u16string_view latex,
            bool isInline);

}  // namespace MathTag
