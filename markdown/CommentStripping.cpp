#include <optional>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "platform/UnitSearch.hpp"

namespace ExportMarkdownParser {
namespace {

constexpr auto npos = std::u16string_view::npos;
using UnitSearch::findLiteral;

// Removes what "<!--[\s\S]*?-->" matches, without the engine: once an opening has no closing
// after it, no later opening has one either, so the scan stops there and stays linear.
void appendRemovingComments(std::u16string& out, std::u16string_view text) {
  std::size_t from = 0;
  while (true) {
    const std::size_t open = findLiteral<u'<'>(text, u"<!--", from);
    if (open == text.size()) break;
    const std::size_t close = findLiteral<u'-'>(text, u"-->", open + 4);
    if (close == text.size()) break;
    out.append(text.substr(from, open - from));
    from = close + 3;
  }
  out.append(text.substr(from));
}

}  // namespace

std::u16string strippingHTMLComments(std::u16string_view text) {
  if (findLiteral<u'<'>(text, u"<!--") == text.size()) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  // Comments stay in the lines that the block parser reads as fenced code, at any depth.
  const std::vector<bool> fenced = fencedCodeLines(text);
  // Pending lines are contiguous in the text, so they are kept as one range.
  std::size_t pendingStart = npos;
  std::size_t pendingEnd = 0;
  bool firstPiece = true;
  auto separate = [&] {
    if (!firstPiece) out += u'\n';
    firstPiece = false;
  };
  auto flushPending = [&] {
    if (pendingStart == npos) return;
    separate();
    appendRemovingComments(out, text.substr(pendingStart, pendingEnd - pendingStart));
    pendingStart = npos;
  };

  std::size_t start = 0;
  for (std::size_t index = 0;; ++index) {
    const std::size_t end = UnitSearch::find<u'\n'>(text, start);
    std::u16string_view line = text.substr(start, end - start);
    if (fenced[index]) {
      flushPending();
      separate();
      out.append(line);
    } else {
      if (pendingStart == npos) pendingStart = start;
      pendingEnd = end;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  flushPending();
  return out;
}

}  // namespace ExportMarkdownParser
