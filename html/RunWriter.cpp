#include "html/RunWriter.hpp"

#include <algorithm>
#include <array>

#include "html/ElementMerging.hpp"
#include "html/HTMLEscaping.hpp"
#include "html/MathTag.hpp"
#include "platform/Text.hpp"

namespace RunWriter {
namespace {

struct StyleTag {
  bool (*flag)(const ExportRun&);
  std::u16string_view open;
  std::u16string_view close;
};

// Innermost first, the order in which a run's text is wrapped.
constexpr std::array<StyleTag, 5> wraps{{
    {[](const ExportRun& r) -> bool { return r.code; }, u"<code>", u"</code>"},
    {[](const ExportRun& r) -> bool { return r.bold; }, u"<strong>", u"</strong>"},
    {[](const ExportRun& r) -> bool { return r.italic; }, u"<em>", u"</em>"},
    {[](const ExportRun& r) -> bool { return r.strike; }, u"<del>", u"</del>"},
    {[](const ExportRun& r) -> bool { return r.highlight; }, u"<mark>", u"</mark>"},
}};

bool isC0ControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool isTabOrNewline(char c) { return c == '\t' || c == '\n' || c == '\r'; }
bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Hands each byte to `put`, controls, spaces and DEL as their percent-encoding.
template <class Put>
void percentEncoding(std::string_view target, Put put) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (char c : target) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      put('%');
      put(hex[byte >> 4]);
      put(hex[byte & 15]);
    } else {
      put(c);
    }
  }
}

void appendMath(std::u16string& out, const std::u16string& latex, const MarkdownHTMLWriter& writer) {
  if (writer.renderMath) {
    if (auto image = writer.renderMath(latex, true)) return MathTag::append(out, *image, latex, true);
  }
  out += u"<code class=\"math-source\">";
  HTMLEscaping::append(out, latex);
  out += u"</code>";
}

void appendStyled(std::u16string& out, const ExportRun& run) {
  const std::string* target = run.link ? &run.link->absoluteString() : nullptr;
  bool linked = target && !isBlockedLink(*target);
  if (linked) {
    out += u"<a href=\"";
    appendHref(out, *target);
    out += u"\">";
  }
  for (auto wrap = wraps.rbegin(); wrap != wraps.rend(); ++wrap)
    if (wrap->flag(run)) out += wrap->open;
  HTMLEscaping::append(out, run.text);
  for (const StyleTag& wrap : wraps)
    if (wrap.flag(run)) out += wrap.close;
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

}  // namespace

void append(std::u16string& out, const ExportRuns& runs, const MarkdownHTMLWriter& writer) {
  std::size_t start = out.size();
  for (const ExportRun& run : runs) appendRun(out, run, writer);
  // A closing tag followed by an opening one needs two runs: a run's own text holds no tags.
  if (runs.size() > 1) ElementMerging::mergeAdjacentElements(out, start);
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
  bool isASCII = std::all_of(target.begin(), target.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (isASCII) {
    // The code units of ASCII text are its bytes: the target goes straight into the page.
    percentEncoding(target, [&](char c) { HTMLEscaping::appendCharacter(out, static_cast<char16_t>(c)); });
    return;
  }
  std::string encoded;
  encoded.reserve(target.size());
  percentEncoding(target, [&](char c) { encoded += c; });
  HTMLEscaping::append(out, Text::fromUTF8(encoded));
}

}  // namespace RunWriter
