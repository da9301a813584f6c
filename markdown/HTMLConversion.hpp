// Inline HTML of one line turned into the Markdown that the later stages understand.
#pragma once

#include <string>
#include <string_view>

#include "markdown/ExtensionResolutionMatching.hpp"
#include "markdown/HTMLTagShortcuts.hpp"

namespace ExportMarkdownParser {

class HTMLConversion {
 public:
  // Only these begin anything the conversion rewrites; other lines stay as they are.
  static constexpr char triggers[] = "<&";
  static bool mayChange(std::u16string_view line);

  // Appends the line converted; text between backticks stays as it is.
  void append(std::u16string& out, std::u16string_view line);

  // The text that later lines lie in, which must stay in place while they are converted: the
  // engine is then prepared once for all of them.
  void setDocument(std::u16string_view document) { document_ = document; }

 private:
  using Pattern = ExtensionResolutionMatching::Pattern;
  using EnclosedPattern = ExtensionResolutionMatching::EnclosedPattern;

  using Step = bool (HTMLConversion::*)(std::u16string_view text, std::u16string& out);
  static const Step steps[];

  void appendSegment(std::u16string& out, std::u16string_view segment);
  bool scripts(std::u16string_view text, std::u16string& out);
  bool summaries(std::u16string_view text, std::u16string& out);
  bool images(std::u16string_view text, std::u16string& out);
  bool lineBreaks(std::u16string_view text, std::u16string& out);
  bool otherTags(std::u16string_view text, std::u16string& out);

  Pattern script_{u"<(sub|sup)>([^<]*)</\\1>", HTMLTagShortcuts::script};
  EnclosedPattern summary_{u"<summary>(.*?)</summary>", u"</summary>"};
  Pattern image_{u"<img\\s[^>]*>", HTMLTagShortcuts::image};
  Pattern lineBreak_{u"<br\\s*/?>", HTMLTagShortcuts::lineBreak};
  Pattern tag_{u"</?([a-zA-Z][a-zA-Z0-9]*)(\\s[^<>]*)?/?>", HTMLTagShortcuts::tag};
  std::u16string_view document_;
  // The steps run one after another, each on what the last one made; these hold their results.
  std::u16string scratch_[2];
};

}  // namespace ExportMarkdownParser
