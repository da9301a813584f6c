// Inline HTML of one line turned into the Markdown that the later stages understand.
#include <array>
#include <utility>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ExtensionResolution.hpp"
#include "markdown/ExtensionResolutionMatching.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {
namespace {

namespace Matching = ExtensionResolutionMatching;

constexpr std::u16string_view scriptSource = u"0123456789+-=()n";
constexpr std::u16string_view superscripts = u"⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ";
constexpr std::u16string_view subscriptSource = u"0123456789+-=()";
constexpr std::u16string_view subscripts = u"₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎";

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 10> inlineTagMarkers{{
    {u"strong", u"**"}, {u"b", u"**"}, {u"em", u"*"}, {u"i", u"*"}, {u"code", u"`"},
    {u"kbd", u"`"}, {u"mark", u"=="}, {u"del", u"~~"}, {u"s", u"~~"}, {u"strike", u"~~"},
}};

constexpr std::array<std::u16string_view, 51> transparentTags{
    u"a", u"abbr", u"article", u"aside", u"blockquote", u"caption", u"center", u"cite", u"dd",
    u"details", u"dfn", u"div", u"dl", u"dt", u"figure", u"figcaption", u"font", u"footer",
    u"header", u"ins", u"li", u"main", u"nav", u"ol", u"p", u"pre", u"q", u"samp", u"section",
    u"small", u"span", u"sub", u"summary", u"sup", u"u", u"ul", u"var", u"video", u"audio",
    u"source", u"picture", u"table", u"tbody", u"thead", u"tr", u"td", u"th", u"hr", u"wbr",
    u"big", u"tt"};

// "&amp;" goes last, so that «&amp;lt;» reads «&lt;» as in HTML.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 7> entities{{
    {u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&quot;", u"\""}, {u"&#39;", u"'"}, {u"&apos;", u"'"},
    {u"&nbsp;", u"\u00A0"}, {u"&amp;", u"&"},
}};

Regex pattern(std::u16string_view source) {
  Regex regex(source, Regex::caseInsensitive);
  regex.setTimeLimit(Matching::searchTimeLimit);
  return regex;
}

bool hasOpening(std::u16string_view text) { return text.find(u'<') != std::u16string_view::npos; }

std::u16string scripts(std::u16string_view segment) {
  if (!hasOpening(segment)) return std::u16string(segment);
  // Linear as it stands: every try ends at the next "<".
  return Matching::replacing(pattern(u"<(sub|sup)>([^<]*)</\\1>"), segment, Matching::whole(segment),
                             [](const RegexMatch& m, std::u16string_view w) {
                               auto content = m.group(w, 2);
                               bool sup = Text::lowercased(m.group(w, 1)) == u"sup";
                               auto result = sup ? mapped(content, scriptSource, superscripts)
                                                 : mapped(content, subscriptSource, subscripts);
                               return result ? *result : std::u16string(content);
                             });
}

std::u16string summaries(std::u16string_view segment) {
  if (segment.find(u"</") == std::u16string_view::npos) return std::u16string(segment);
  auto windows = Matching::linePiecesUpToLastCloser(segment, pattern(u"</summary>"));
  return Matching::replacing(pattern(u"<summary>(.*?)</summary>"), segment, windows,
                             [](const RegexMatch& m, std::u16string_view w) {
                               return u"**" + std::u16string(Text::trimmed(m.group(w, 1))) + u"**";
                             });
}

std::u16string quotedValue(const Regex& attribute, std::u16string_view tag, bool& found) {
  auto match = attribute.firstMatch(tag);
  found = match.has_value();
  if (!match) return {};
  return std::u16string(match->groups[1].found() ? match->group(tag, 1) : match->group(tag, 2));
}

std::u16string images(std::u16string_view segment) {
  if (!hasOpening(segment)) return std::u16string(segment);
  return Matching::replacing(
      pattern(u"<img\\s[^>]*>"), segment, Matching::upToLast(segment, u'>'),
      [](const RegexMatch& m, std::u16string_view w) -> std::u16string {
        auto tag = m.group(w, 0);
        bool hasSource = false, hasAlt = false;
        auto source = quotedValue(pattern(u"\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"), tag, hasSource);
        if (!hasSource) return {};
        auto alt = quotedValue(pattern(u"\\balt\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"), tag, hasAlt);
        return u"![" + alt + u"](" + source + u")";
      });
}

std::u16string lineBreaks(std::u16string_view segment) {
  if (!hasOpening(segment)) return std::u16string(segment);
  return Matching::replacing(pattern(u"<br\\s*/?>"), segment, Matching::whole(segment),
                             [](const RegexMatch&, std::u16string_view) { return std::u16string(u"\u2028"); });
}

std::u16string otherTags(std::u16string_view segment) {
  if (!hasOpening(segment)) return std::u16string(segment);
  // Linear as it stands: every try ends at the next "<" or ">".
  return Matching::replacing(pattern(u"</?([a-zA-Z][a-zA-Z0-9]*)(\\s[^<>]*)?/?>"), segment,
                             Matching::whole(segment), [](const RegexMatch& m, std::u16string_view w) {
                               auto name = Text::lowercased(m.group(w, 1));
                               for (auto [tag, marker] : inlineTagMarkers)
                                 if (name == tag) return std::u16string(marker);
                               for (auto tag : transparentTags)
                                 if (name == tag) return std::u16string();
                               return std::u16string(m.group(w, 0));
                             });
}

std::u16string decodingEntities(std::u16string text) {
  if (text.find(u'&') == std::u16string::npos) return text;
  for (auto [entity, character] : entities)
    if (text.find(entity) != std::u16string::npos) text = Text::replacingOccurrences(text, entity, character);
  return text;
}

std::u16string convertingSegment(std::u16string_view segment) {
  std::u16string text = scripts(segment);
  text = summaries(text);
  text = images(text);
  text = lineBreaks(text);
  text = otherTags(text);
  return decodingEntities(std::move(text));
}

}  // namespace

std::optional<std::u16string> mapped(std::u16string_view text, std::u16string_view source, std::u16string_view target) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = Graphemes::nextBoundary(text, i);
    if (next != i + 1) return std::nullopt;
    auto position = source.find(text[i]);
    if (position == std::u16string_view::npos) return std::nullopt;
    out.push_back(target[position]);
    i = next;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::u16string convertingHTML(std::u16string_view line) {
  if (line.find_first_of(u"<&") == std::u16string_view::npos) return std::u16string(line);
  std::u16string out;
  out.reserve(line.size());
  std::size_t start = 0;
  for (std::size_t index = 0;; ++index) {
    std::size_t tick = line.find(u'`', start);
    auto segment = line.substr(start, tick == std::u16string_view::npos ? std::u16string_view::npos : tick - start);
    if (index % 2 == 0) out += convertingSegment(segment);
    else out.append(segment);
    if (tick == std::u16string_view::npos) break;
    out.push_back(u'`');
    start = tick + 1;
  }
  return out;
}

std::u16string replacingMatches(std::u16string_view source, std::u16string_view text, const MatchTransform& transform) {
  Regex regex = pattern(source);
  if (!regex.isValid()) return std::u16string(text);
  return Matching::replacing(regex, text, Matching::whole(text), [&](const RegexMatch& m, std::u16string_view w) {
    std::vector<std::u16string_view> groups;
    for (std::size_t g = 0; g < m.groups.size(); ++g) groups.push_back(m.group(w, g));
    return transform(groups);
  });
}

}  // namespace ExportMarkdownParser
