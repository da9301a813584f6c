// What the writer's parts need of its settings: where images may come from, and the renderer
// hooks. Apart from the writer so that the parts do not depend on the class that calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/URL.hpp"

struct MarkdownHTMLWriterOptions {
  struct MathImage {
    std::string png;
    double width = 0;
    double height = 0;
  };

  std::optional<URL> baseURL;
  bool embedsLocalImages = false;
  std::int64_t maximumEmbeddedImageBytes = 0;
  std::optional<URL> allowedImageRootURL;
  std::function<std::optional<MathImage>(const std::u16string& latex, bool isInline)> renderMath;
  // Markup for a formula, tried before the image hook; when set, the stylesheet carries the
  // rules that typeset MathML.
  std::function<std::optional<std::u16string>(const std::u16string& latex, bool isInline)> renderMathMarkup;
  std::function<std::optional<std::u16string>(const std::u16string& source)> renderDiagram;
};
