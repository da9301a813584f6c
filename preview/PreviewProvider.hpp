// The preview extension's principal class: one Markdown file in, one HTML page out.
#pragma once

#include <string>

#include "markdown/ExportDocument.hpp"
#include "platform/QuickLook.hpp"
#include "html/MarkdownHTMLStyle.hpp"

class PreviewProvider : public QLPreviewProvider, public QLPreviewingController {
 public:
  QLPreviewReply providePreview(const QLFilePreviewRequest& request) override;

  // The pipeline after reading: settings style, title and folder in; the finished page out.
  static std::u16string page(std::u16string text, const MarkdownHTMLStyle& style, std::u16string title,
                             const URL& folder);

  // The text stages and the block parser: decoded text in, the document's blocks out.
  static std::vector<ExportBlock> blocks(std::u16string text);

  // The style of the settings file when it is usable, else the fallback style.
  static MarkdownHTMLStyle chosenStyle();

  // Reads at most the first 4 MiB and decodes them; file errors leave as std::system_error.
  static std::u16string readText(const URL& url);
  // Strict UTF-8, then without the last three bytes (a character cut by the cap), then repaired.
  static std::u16string decodedText(std::string_view bytes);

  static constexpr std::size_t maximumFileBytes = 4'194'304;
  static constexpr std::int64_t maximumEmbeddedImageBytes = 6'291'456;
  // Settings larger than this are not a settings file the host writes.
  static constexpr std::size_t maximumSettingsBytes = 1 << 20;
};
