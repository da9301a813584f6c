#include "markdown/ParagraphParser.hpp"

#include "markdown/ExportInlineParser.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {
namespace {

// Joins the lines of one paragraph; U+2028 marks the hard breaks for the inline parser.
ExportBlock paragraph(std::span<const std::u16string_view> lines) {
  std::u16string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::u16string_view s = Text::trimmed(lines[k]);
    if (k + 1 == lines.size()) {
      text += s;
    } else if (Graphemes::hasSuffix(lines[k], u"  ") || Graphemes::hasSuffix(lines[k], u"\\")) {
      if (Graphemes::hasSuffix(s, u"\\")) s.remove_suffix(1);
      text += s;
      text += u'\u2028';
    } else {
      text += s;
      text += u' ';
    }
  }
  return ExportBlock::Paragraph{ExportInlineParser::parse(text)};
}

// Whether t[i] is the whole character c, not the start of a longer cluster.
bool isCharacter(std::u16string_view t, std::size_t i, char16_t c) {
  return t[i] == c && Graphemes::isBoundary(t, i + 1);
}

// The ")" that closes the "(" at `open`, found as the inline parser finds a link's: a backslash
// skips the character after it and parentheses nest. npos when there is none.
std::size_t closingParenthesis(std::u16string_view t, std::size_t open) {
  std::size_t depth = 0;
  for (std::size_t i = open; i < t.size();) {
    if (isCharacter(t, i, u'\\')) {
      i = i + 1 < t.size() ? Graphemes::nextBoundary(t, i + 1) : t.size();
      continue;
    }
    if (isCharacter(t, i, u'(')) {
      ++depth;
    } else if (isCharacter(t, i, u')')) {
      if (depth == 1) return i;
      --depth;
    }
    i = Graphemes::nextBoundary(t, i);
  }
  return std::u16string_view::npos;
}

}  // namespace

std::vector<ExportBlock> paragraphBlocks(std::span<const std::u16string_view> lines) {
  std::vector<ExportBlock> blocks;
  std::size_t pending = 0;  // index of the first line not yet in a block
  auto flushText = [&](std::size_t end) {
    if (end > pending) blocks.push_back(paragraph(lines.subspan(pending, end - pending)));
  };
  for (std::size_t k = 0; k < lines.size(); ++k) {
    auto image = standaloneImage(lines[k]);
    if (!image) continue;
    flushText(k);
    blocks.push_back(ExportBlock::Image{std::move(image->second), std::move(image->first)});
    pending = k + 1;
  }
  flushText(lines.size());
  return blocks;
}

std::optional<std::pair<std::u16string, std::u16string>> standaloneImage(std::u16string_view line) {
  std::u16string_view t = Text::trimmed(line);
  if (!Graphemes::hasPrefix(t, u"![") || !Graphemes::hasSuffix(t, u")")) return std::nullopt;
  const std::size_t middle = Graphemes::find(t, u"](");
  if (middle == std::u16string_view::npos) return std::nullopt;
  // The line is one image only when the ")" that closes the destination ends it: in
  // "![a](x.png) [b](y)" the image ends early and the link after it must stay.
  if (closingParenthesis(t, middle + 1) != t.size() - 1) return std::nullopt;
  std::u16string_view alt = t.substr(2, middle - 2);
  std::u16string_view inner = t.substr(middle + 2, t.size() - 1 - (middle + 2));
  if (Graphemes::contains(alt, u"[") || Graphemes::contains(alt, u"]")) return std::nullopt;
  std::u16string source = ExportInlineParser::destination(inner);
  if (source.empty()) return std::nullopt;
  return std::pair{std::u16string(alt), std::move(source)};
}

}  // namespace ExportMarkdownParser
