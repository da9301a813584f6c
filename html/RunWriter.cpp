#include "html/RunWriter.hpp"

#include <array>

#include "html/HTMLEscaping.hpp"
#include "html/MathTag.hpp"
#include "platform/Text.hpp"

namespace RunWriter {
namespace {

struct StyleTag {
  bool ExportRun::*flag;
  std::u16string_view open;
  std::u16string_view close;
};

// Innermost first, the order in which a run's text is wrapped.
constexpr std::array<StyleTag, 5> wraps{{
    {&ExportRun::code, u"<code>", u"</code>"},
    {&ExportRun::bold, u"<strong>", u"</strong>"},
    {&ExportRun::italic, u"<em>", u"</em>"},
    {&ExportRun::strike, u"<del>", u"</del>"},
    {&ExportRun::highlight, u"<mark>", u"</mark>"},
}};

constexpr std::array<std::u16string_view, 5> mergedPairs{
    u"</strong><strong>", u"</em><em>", u"</del><del>", u"</mark><mark>", u"</code><code>"};

bool isC0ControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool isTabOrNewline(char c) { return c == '\t' || c == '\n' || c == '\r'; }
bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void appendMath(std::u16string& out, const std::u16string& latex, const MarkdownHTMLWriter& writer) {
  if (writer.renderMath) {
    if (auto image = writer.renderMath(latex, true)) return MathTag::append(out, *image, latex, true);
  }
  out += u"<code class=\"math-source\">";
  HTMLEscaping::append(out, latex);
  out += u"</code>";
}

void appendStyled(std::u16string& out, const ExportRun& run) {
  bool linked = run.link && !isBlockedLink(run.link->absoluteString());
  if (linked) {
    out += u"<a href=\"";
    appendHref(out, run.link->absoluteString());
    out += u"\">";
  }
  for (auto wrap = wraps.rbegin(); wrap != wraps.rend(); ++wrap)
    if (run.*(wrap->flag)) out += wrap->open;
  HTMLEscaping::append(out, run.text);
  for (const StyleTag& wrap : wraps)
    if (run.*(wrap.flag)) out += wrap.close;
  if (linked) out += u"</a>";
}

void appendRun(std::u16string& out, const ExportRun& run, const MarkdownHTMLWriter& writer) {
  if (run.isLineBreak) {
    out += u"<br>";
  } else if (run.math) {
    appendMath(out, *run.math, writer);
  } else {
    appendStyled(out, run);
  }
}

// In place: the kept text moves left over the removed pairs, so the pass stays linear.
void removeAll(std::u16string& out, std::size_t start, std::u16string_view pair) {
  std::size_t found = std::u16string_view(out).find(pair, start);
  if (found == std::u16string_view::npos) return;
  std::size_t write = found;
  std::size_t read = found + pair.size();
  while (true) {
    found = std::u16string_view(out).find(pair, read);
    std::size_t end = found == std::u16string_view::npos ? out.size() : found;
    std::char_traits<char16_t>::move(out.data() + write, out.data() + read, end - read);
    write += end - read;
    if (found == std::u16string_view::npos) break;
    read = found + pair.size();
  }
  out.resize(write);
}

}  // namespace

void append(std::u16string& out, const ExportRuns& runs, const MarkdownHTMLWriter& writer) {
  std::size_t start = out.size();
  for (const ExportRun& run : runs) appendRun(out, run, writer);
  mergeAdjacentElements(out, start);
}

void mergeAdjacentElements(std::u16string& out, std::size_t start) {
  for (std::u16string_view pair : mergedPairs) removeAll(out, start, pair);
}

bool isBlockedLink(std::string_view target) {
  std::size_t i = 0;
  while (i < target.size() && isC0ControlOrSpace(target[i])) ++i;
  std::string scheme;
  for (; i < target.size(); ++i) {
    char c = target[i];
    if (isTabOrNewline(c)) continue;
    if (c == ':') break;
    bool allowed = isASCIILetter(c) || (!scheme.empty() && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!allowed || scheme.size() > 16) return false;  // not a scheme, or longer than any blocked one
    scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  }
  if (i == target.size()) return false;
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

void appendHref(std::u16string& out, std::string_view target) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(target.size());
  for (char c : target) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
    } else {
      encoded += c;
    }
  }
  HTMLEscaping::append(out, Text::fromUTF8(encoded));
}

}  // namespace RunWriter
