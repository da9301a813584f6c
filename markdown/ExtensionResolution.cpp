// The document's HTML and extension syntax rewritten as plain Markdown, line by line, with
// fenced code passed through.
#include <optional>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ExtensionResolution.hpp"
#include "markdown/ExtensionResolutionMatching.hpp"
#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {
namespace {

namespace Matching = ExtensionResolutionMatching;

// An image line rewritten by a caption, kept as its parts until something reads the line: a run
// of captions under one image with a long source would otherwise rebuild and rescan the whole
// line for every caption.
struct CaptionedImage {
  std::size_t index;  // in the output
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

struct Resolution {
  std::vector<std::u16string> output;
  std::vector<FootnoteDefinition> definitions;
  std::optional<MarkdownCodeFenceToken> fence;
  std::optional<std::size_t> lastNonBlank;  // index in output, for figure captions
  std::optional<CaptionedImage> captioned;

  void materialize() {
    if (!captioned) return;
    output[captioned->index] = u"![" + captioned->caption + u"](" + captioned->source + u")";
    captioned.reset();
  }

  void append(std::u16string line) {
    if (!Text::isBlank(line)) {
      materialize();  // the captioned line is no longer the last non-blank one
      lastNonBlank = output.size();
    }
    output.push_back(std::move(line));
  }

  void add(std::u16string_view line) {
    if (fence) {
      append(std::u16string(line));
      auto closing = MarkdownCodeFenceSyntax::token(line, false);
      if (closing && closing->character == fence->character && closing->length >= fence->length) fence.reset();
      return;
    }
    if (auto opening = MarkdownCodeFenceSyntax::token(line, true)) {
      append(std::u16string(line));
      fence = std::move(opening);
      return;
    }
    if (auto definition = footnoteDefinition(line)) {
      definitions.push_back(std::move(*definition));
      return;
    }
    if (captionsImage(line)) return;
    addOrdinary(line);
  }

  // A figcaption after an image line becomes that image's alt text; the caption's line goes.
  bool captionsImage(std::u16string_view line) {
    if (!lastNonBlank || line.find(u"</") == std::u16string_view::npos) return false;
    auto caption = firstCaption(line);
    if (!caption) return false;
    std::optional<std::u16string> source;
    bool staysWhole = false;
    if (captioned && captioned->sourceStaysWhole && readsBackCaption(captioned->caption)) {
      source = std::move(captioned->source);
      staysWhole = true;
    } else {
      materialize();
      if (auto image = standaloneImage(output[*lastNonBlank])) {
        source = std::move(image->second);
        staysWhole = readsBackSource(*source);
      }
    }
    if (!source) return false;
    captioned = CaptionedImage{*lastNonBlank, std::u16string(Text::trimmed(convertingHTML(*caption))),
                               std::move(*source), staysWhole};
    return true;
  }

  static std::optional<std::u16string> firstCaption(std::u16string_view line) {
    Regex closer(u"</figcaption>", Regex::caseInsensitive);
    Regex figure(u"<figcaption>(.*?)</figcaption>", Regex::caseInsensitive);
    figure.setTimeLimit(Matching::searchTimeLimit);
    std::optional<std::u16string> caption;
    Matching::enumerate(figure, line, Matching::linePiecesUpToLastCloser(line, closer),
                        [&](const RegexMatch& m, std::u16string_view w, std::size_t) {
                          caption = std::u16string(m.group(w, 1));
                          return false;
                        });
    return caption;
  }

  void addOrdinary(std::u16string_view line) {
    std::u16string converted = convertingHTML(line);
    auto t = Text::trimmed(converted);
    std::u16string toAdd;
    if (Graphemes::hasPrefix(t, u": ") && describesLastLine()) {
      toAdd = std::u16string(t.substr(2));
    } else {
      toAdd = std::move(converted);
    }
    if (!Text::isBlank(line) && Text::isBlank(toAdd)) {
      // The conversion removed everything: at most one empty line keeps paragraphs apart.
      if (!output.empty() && !output.back().empty()) append(u"");
      return;
    }
    append(std::move(toAdd));
  }

  // A definition description turns the line above into its bold term with a hard break.
  bool describesLastLine() {
    materialize();
    if (output.empty() || Text::isBlank(output.back()) || startsNewBlock(output.back())) return false;
    std::u16string& last = output.back();
    auto term = Text::trimmed(last);
    if (!Graphemes::hasPrefix(term, u"**")) last = u"**" + std::u16string(term) + u"**  ";
    else if (!Graphemes::hasSuffix(last, u"  ")) last += u"  ";
    return true;
  }
};

}  // namespace

std::u16string resolvingExtensions(std::u16string_view text) {
  Resolution resolution;
  std::size_t start = 0;
  while (true) {
    std::size_t newline = text.find(u'\n', start);
    resolution.add(text.substr(start, newline == std::u16string_view::npos ? std::u16string_view::npos : newline - start));
    if (newline == std::u16string_view::npos) break;
    start = newline + 1;
  }
  resolution.materialize();
  std::u16string body;
  body.reserve(text.size());
  for (std::size_t k = 0; k < resolution.output.size(); ++k) {
    if (k > 0) body += u'\n';
    body += resolution.output[k];
  }
  if (resolution.definitions.empty()) return body;
  return resolvingFootnotes(body, resolution.definitions);
}

}  // namespace ExportMarkdownParser
