#include "html/RunWriter.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "html/ElementMerging.hpp"
#include "html/HTMLEscaping.hpp"
#include "html/MathTag.hpp"
#include "html/StyleElements.hpp"
#include "platform/Text.hpp"

namespace RunWriter {
namespace {

bool isC0ControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool isTabOrNewline(char c) { return c == '\t' || c == '\n' || c == '\r'; }
// An ASCII byte that neither percent-encoding nor escaping changes.
bool isPlainInHref(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}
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

void appendMath(std::u16string& out, const std::u16string& latex, const MarkdownHTMLWriterOptions& writer) {
  if (writer.renderMathMarkup) {
    if (auto markup = writer.renderMathMarkup(latex, true)) {
      out += *markup;
      return;
    }
  }
  if (writer.renderMath) {
    if (auto image = writer.renderMath(latex, true)) return MathTag::append(out, *image, latex, true);
  }
  out += u"<code class=\"math-source\">";
  HTMLEscaping::append(out, latex);
  out += u"</code>";
}

void appendStyledText(std::u16string& out, const ExportRun& run) {
  using StyleElements::nesting;
  for (auto element = nesting.rbegin(); element != nesting.rend(); ++element)
    if (element->applies(run)) out += element->opening;
  HTMLEscaping::append(out, run.text);
  for (const StyleElements::StyleElement& element : nesting)
    if (element.applies(run)) out += element.closing;
}

// A run's markup without its link, which the caller's a element carries.
void appendRun(std::u16string& out, const ExportRun& run, const MarkdownHTMLWriterOptions& writer) {
  if (run.isLineBreak) {
    out += u"<br>";
  } else if (run.math) {
    appendMath(out, *run.math, writer);
  } else {
    appendStyledText(out, run);
  }
}

// The index of the last run of each link. A link's runs are one stretch of the runs, broken only
// by line breaks and by the runs of a link inside its label, so the whole stretch fits in one a
// element: an element per run would repeat the href as often as the label changes style.
class LinkEnds {
 public:
  explicit LinkEnds(const ExportRuns& runs) : ends_(table()) {
    // Clearing visits every bucket: a table grown by one large paragraph is dropped instead.
    if (ends_.bucket_count() > 1024) std::unordered_map<const void*, std::size_t>().swap(ends_);
    ends_.clear();
    for (std::size_t i = 0; i < runs.size(); ++i)
      if (runs[i].link) ends_[runs[i].link->identity()] = i;
  }

  std::size_t operator[](const URL& link) const { return ends_.at(link.identity()); }

 private:
  // Kept per thread, so a document's many paragraphs reuse one table.
  static std::unordered_map<const void*, std::size_t>& table() {
    thread_local std::unordered_map<const void*, std::size_t> ends;
    return ends;
  }
  std::unordered_map<const void*, std::size_t>& ends_;
};

constexpr std::size_t noLink = static_cast<std::size_t>(-1);

// Where the a element opened at runs[i] ends, or noLink when the run opens none: a line break, a
// blocked link, or a link that is nothing but inline math (math is written without its link).
std::size_t linkEnd(const ExportRuns& runs, std::size_t i, const LinkEnds& ends) {
  const ExportRun& run = runs[i];
  if (!run.link || run.isLineBreak || isBlockedLink(run.link->absoluteString())) return noLink;
  std::size_t end = ends[*run.link];
  return run.math && end == i ? noLink : end;
}

void appendRuns(std::u16string& out, const ExportRuns& runs, const MarkdownHTMLWriterOptions& writer) {
  std::optional<LinkEnds> ends;
  std::size_t openUntil = noLink;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const ExportRun& run = runs[i];
    if (openUntil == noLink && run.link) {
      if (!ends) ends.emplace(runs);
      openUntil = linkEnd(runs, i, *ends);
      if (openUntil != noLink) {
        out += u"<a href=\"";
        appendHref(out, run.link->absoluteString());
        out += u"\">";
      }
    }
    appendRun(out, run, writer);
    if (openUntil == i) {
      out += u"</a>";
      openUntil = noLink;
    }
  }
}

}  // namespace

void append(std::u16string& out, const ExportRuns& runs, const MarkdownHTMLWriterOptions& writer) {
  std::size_t start = out.size();
  appendRuns(out, runs, writer);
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
    bool allowed = isASCIILetter(c) ||
                   (!scheme.empty() && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!allowed || scheme.size() > 16) return false;  // not a scheme, or longer than any blocked one
    scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  }
  if (i == target.size()) return false;
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

void appendHref(std::u16string& out, std::string_view target) {
  if (std::all_of(target.begin(), target.end(), isPlainInHref)) {
    out.append(target.begin(), target.end());  // most targets: nothing to encode or escape
    return;
  }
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
