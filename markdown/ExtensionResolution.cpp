// The document's HTML and extension syntax rewritten as plain Markdown, line by line, with
// fenced code passed through.
#include "markdown/ExtensionResolution.hpp"

#include <optional>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ExtensionResolutionMatching.hpp"
#include "markdown/HTMLConversion.hpp"
#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace ExportMarkdownParser {
namespace {

// An image line rewritten by a caption, kept as its parts until something reads the line: a run
// of captions under one image with a long source would otherwise rebuild and rescan the whole
// line for every caption.
struct CaptionedImage {
  std::size_t start;  // of its line in the output
  std::u16string caption, source;
  bool sourceStaysWhole;  // the source reads back unchanged from any line "![caption](source)"
};

// Whether the image test reads "![caption](x)" as exactly this caption; what decides that lies
// before "](" and at the boundary just after "[", so it holds for every source.
bool readsBackCaption(std::u16string_view caption) {
  auto image = ExportMarkdownParser::standaloneImage(u"![" + std::u16string(caption) + u"](x)");
  return image && image->first == caption && image->second == u"x";
}

bool readsBackSource(std::u16string_view source) {
  auto image = ExportMarkdownParser::standaloneImage(u"![](" + std::u16string(source) + u")");
  return image && image->first.empty() && image->second == source;
}

// Where the line from `start` ends, and whether it holds a character that begins a conversion:
// one pass over the text for both.
std::size_t lineEnd(std::u16string_view text, std::size_t start, bool& mayChange) {
  static_assert(
      sizeof HTMLConversion::triggers == 3 && HTMLConversion::triggers[0] == '<' && HTMLConversion::triggers[1] == '&',
      "the units searched for below");
  std::size_t at = UnitSearch::find<u'\n', u'<', u'&'>(text, start);
  mayChange = at < text.size() && text[at] != u'\n';
  return mayChange ? UnitSearch::find<u'\n'>(text, at + 1) : at;
}

// Whether the line's first character other than white space may be `first`; most lines answer
// at their first character.
bool startsAs(std::u16string_view line, char16_t first) {
  return !line.empty() && (line[0] >= 0x80 || line[0] == first || line[0] == u' ' || line[0] == u'\t');
}

// Text::isBlank, answered at the first character for most lines.
bool isBlank(std::u16string_view line) {
  if (!line.empty() && line[0] < 0x80 && line[0] != u' ' && line[0] != u'\t') return false;
  return Text::isBlank(line);
}

// The output lines are joined in one buffer as they come. Only the last line, and the last
// non-blank one with the blank lines after it, are ever rewritten, so every rewrite is near the end.
struct Resolution {
  std::u16string_view document;
  std::u16string output;
  bool hasLines = false;
  std::size_t lastStart = 0;                // where the last line begins
  std::optional<std::size_t> lastNonBlank;  // where the last non-blank line begins, for captions
  std::optional<CaptionedImage> captioned;
  std::vector<FootnoteDefinition> definitions;
  std::vector<bool> fenced;  // the lines the block parser reads as fenced code, left as they are
  HTMLConversion conversion;
  std::u16string converted;  // the current line's conversion
  ExtensionResolutionMatching::EnclosedPattern figure{u"<figcaption>(.*?)</figcaption>", u"</figcaption>"};

  std::u16string_view lineAt(std::size_t start) const {
    std::u16string_view rest = std::u16string_view(output).substr(start);
    return rest.substr(0, rest.find(u'\n'));
  }

  void materialize() {
    if (!captioned) return;
    std::size_t length = lineAt(captioned->start).size();
    std::u16string line = u"![" + captioned->caption + u"](" + captioned->source + u")";
    output.replace(captioned->start, length, line);
    if (lastStart > captioned->start) lastStart = lastStart + line.size() - length;
    captioned.reset();
  }

  // The line must not lie in the output.
  void append(std::u16string_view line) {
    if (!isBlank(line)) {
      materialize();  // the captioned line is no longer the last non-blank one
      lastNonBlank = output.size() + (hasLines ? 1 : 0);
    }
    if (hasLines) output.push_back(u'\n');
    lastStart = output.size();
    output.append(line);
    hasLines = true;
  }

  void add(std::u16string_view line, std::size_t index, bool mayChange) {
    if (fenced[index]) {
      append(line);
      return;
    }
    if (auto definition = footnoteDefinition(line)) {
      definitions.push_back(std::move(*definition));
      return;
    }
    if (mayChange && captionsImage(line)) return;
    addOrdinary(line, mayChange);
  }

  // A figcaption after an image line becomes that image's alt text; the caption's line goes.
  bool captionsImage(std::u16string_view line) {
    if (!lastNonBlank) return false;
    auto caption = firstCaption(line);
    if (!caption) return false;
    std::optional<std::u16string> source;
    bool staysWhole = false;
    if (captioned && captioned->sourceStaysWhole && readsBackCaption(captioned->caption)) {
      source = std::move(captioned->source);
      staysWhole = true;
    } else {
      materialize();
      if (auto image = standaloneImage(lineAt(*lastNonBlank))) {
        source = std::move(image->second);
        staysWhole = readsBackSource(*source);
      }
    }
    if (!source) return false;
    converted.clear();
    conversion.append(converted, *caption);
    captioned = CaptionedImage{*lastNonBlank, std::u16string(Text::trimmed(converted)), std::move(*source), staysWhole};
    return true;
  }

  std::optional<std::u16string_view> firstCaption(std::u16string_view line) {
    figure.setText(line, document);
    for (std::size_t at = 0; (at = UnitSearch::find<u'<'>(line, at)) < line.size(); ++at)
      if (ExtensionResolutionMatching::mayMatchLiteral(line, at, u"<figcaption>") && figure.matchesAt(at))
        return figure.match().group(1);
    return std::nullopt;
  }

  void addOrdinary(std::u16string_view line, bool mayChange) {
    std::u16string_view toAdd = line;
    if (mayChange) {
      converted.clear();
      conversion.append(converted, line);
      toAdd = converted;
    }
    if (auto t = Text::trimmed(toAdd); startsAs(toAdd, u':') && Graphemes::hasPrefix(t, u": ") && describesLastLine())
      toAdd = t.substr(2);
    if (!isBlank(line) && isBlank(toAdd)) {
      // The conversion removed everything: at most one empty line keeps paragraphs apart.
      if (hasLines && output.size() > lastStart) append(u"");
      return;
    }
    append(toAdd);
  }

  // A definition description turns the line above into its bold term with a hard break.
  bool describesLastLine() {
    materialize();
    if (!hasLines) return false;
    std::u16string_view last = std::u16string_view(output).substr(lastStart);
    if (isBlank(last) || startsNewBlock(last)) return false;
    auto term = Text::trimmed(last);
    if (!Graphemes::hasPrefix(term, u"**"))
      output.replace(lastStart, last.size(), u"**" + std::u16string(term) + u"**  ");
    else if (!Graphemes::hasSuffix(last, u"  "))
      output += u"  ";
    return true;
  }
};

}  // namespace

std::u16string resolvingExtensions(std::u16string_view text, const std::function<void(const char16_t*)>& passed) {
  Resolution resolution;
  resolution.document = text;
  resolution.fenced = fencedCodeLines(text);
  resolution.conversion.setDocument(text);
  // The output is seldom longer than the text. No more room than the text had lets the allocator
  // serve it from memory the process already touched, as it does for the text's own size.
  resolution.output.reserve(text.size());
  for (std::size_t start = 0, index = 0;; ++index) {
    // Nothing reads a line again once the next one is taken: conversions and matches stay within
    // their line, and captions and terms are read back from the output.
    if (passed) passed(text.data() + start);
    bool mayChange = false;
    std::size_t end = lineEnd(text, start, mayChange);
    resolution.add(text.substr(start, end - start), index, mayChange);
    if (end == text.size()) break;
    start = end + 1;
  }
  resolution.materialize();
  if (!resolution.definitions.empty()) resolveFootnotes(resolution.output, resolution.definitions);
  return std::move(resolution.output);
}

}  // namespace ExportMarkdownParser
