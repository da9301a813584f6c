#include "markdown/ExtensionResolutionMatching.hpp"

namespace ExtensionResolutionMatching {

void enumerate(const Regex& regex, std::u16string_view text, const std::vector<TextRange>& windows,
               const Visit& visit) {
  for (const TextRange& window : windows) {
    auto part = text.substr(window.location, window.length);
    bool stopped = false;
    regex.enumerateMatches(part, [&](const RegexMatch& match) {
      stopped = !visit(match, part, window.location);
      return !stopped;
    });
    if (stopped) return;
  }
}

std::u16string replacing(const Regex& regex, std::u16string_view text, const std::vector<TextRange>& windows,
                         const Transform& transform) {
  std::u16string out;
  std::size_t copied = 0;
  bool any = false;
  enumerate(regex, text, windows, [&](const RegexMatch& match, std::u16string_view window, std::size_t offset) {
    std::size_t start = offset + match.range().location;
    out.append(text.substr(copied, start - copied));
    out.append(transform(match, window));
    copied = start + match.range().length;
    any = true;
    return true;
  });
  if (!any) return std::u16string(text);
  out.append(text.substr(copied));
  return out;
}

std::vector<TextRange> whole(std::u16string_view text) { return {{0, text.size()}}; }

std::vector<TextRange> upToLast(std::u16string_view text, char16_t closer) {
  auto last = text.rfind(closer);
  if (last == std::u16string_view::npos) return {};
  return {{0, last + 1}};
}

namespace {
bool endsDotLine(char16_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}
}  // namespace

std::vector<TextRange> linePiecesUpToLastCloser(std::u16string_view text, const Regex& closer) {
  std::vector<std::size_t> closerEnds;
  closer.enumerateMatches(text, [&](const RegexMatch& match) {
    closerEnds.push_back(match.range().end());
    return true;
  });
  std::vector<TextRange> windows;
  std::size_t next = 0;  // first closer not yet placed
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !endsDotLine(text[i])) continue;
    std::size_t lastEnd = 0;
    bool found = false;
    while (next < closerEnds.size() && closerEnds[next] <= i) {
      lastEnd = closerEnds[next++];
      found = true;
    }
    if (found) windows.push_back({pieceStart, lastEnd - pieceStart});
    pieceStart = i + 1;
  }
  return windows;
}

}  // namespace ExtensionResolutionMatching
