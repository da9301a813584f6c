// Writes a document as one self-contained HTML page.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "markdown/ExportDocument.hpp"
#include "preview/MarkdownHTMLStyle.hpp"

struct MarkdownHTMLWriter {
  struct MathImage {
    std::string png;
    double width = 0;
    double height = 0;
  };

  MarkdownHTMLStyle style;
  std::u16string title;
  std::optional<URL> baseURL;
  bool embedsLocalImages = false;
  std::int64_t maximumEmbeddedImageBytes = 0;
  std::optional<URL> allowedImageRootURL;
  std::function<std::optional<MathImage>(const std::u16string& latex, bool isInline)> renderMath;
  std::function<std::optional<std::u16string>(const std::u16string& source)> renderDiagram;

  std::u16string html(const ExportDocument& document) const;

  // Escapes text for HTML text and quoted attribute values.
  static std::u16string escape(std::u16string_view text);
};
