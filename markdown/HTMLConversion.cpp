// Inline HTML of one line turned into the Markdown that the later stages understand.
#include "markdown/HTMLConversion.hpp"

#include <array>
#include <utility>

#include "markdown/ExtensionResolution.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace ExportMarkdownParser {
namespace {

using ExtensionResolutionMatching::isEngineSpace;
using ExtensionResolutionMatching::mayMatchLiteral;
constexpr auto npos = std::u16string_view::npos;

constexpr std::u16string_view scriptSource = u"0123456789+-=()n";
constexpr std::u16string_view superscripts = u"⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ";
constexpr std::u16string_view subscriptSource = u"0123456789+-=()";
constexpr std::u16string_view subscripts = u"₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎";

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 10> inlineTagMarkers{{
    {u"strong", u"**"},
    {u"b", u"**"},
    {u"em", u"*"},
    {u"i", u"*"},
    {u"code", u"`"},
    {u"kbd", u"`"},
    {u"mark", u"=="},
    {u"del", u"~~"},
    {u"s", u"~~"},
    {u"strike", u"~~"},
}};

constexpr std::array<std::u16string_view, 51> transparentTags{
    u"a",       u"abbr",    u"article", u"aside",  u"blockquote", u"caption", u"center",     u"cite",  u"dd",
    u"details", u"dfn",     u"div",     u"dl",     u"dt",         u"figure",  u"figcaption", u"font",  u"footer",
    u"header",  u"ins",     u"li",      u"main",   u"nav",        u"ol",      u"p",          u"pre",   u"q",
    u"samp",    u"section", u"small",   u"span",   u"sub",        u"summary", u"sup",        u"u",     u"ul",
    u"var",     u"video",   u"audio",   u"source", u"picture",    u"table",   u"tbody",      u"thead", u"tr",
    u"td",      u"th",      u"hr",      u"wbr",    u"big",        u"tt"};

// Replaced one after another, "&amp;" last, so that «&amp;lt;» reads «&lt;» as in HTML. No
// replacement makes or breaks another entity, so one scan from the left does the same.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 7> entities{{
    {u"&lt;", u"<"},
    {u"&gt;", u">"},
    {u"&quot;", u"\""},
    {u"&#39;", u"'"},
    {u"&apos;", u"'"},
    {u"&nbsp;", u"\u00A0"},
    {u"&amp;", u"&"},
}};

using ExtensionResolutionMatching::asciiTable;
constexpr auto asciiAlphanumerics = asciiTable("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

bool isAsciiLetter(char16_t c) { return c < 0x80 && asciiAlphanumerics[c] && (c > u'9'); }

// Where "</?[a-zA-Z][a-zA-Z0-9]*" is followed by white space, "/" or ">": after a shorter name
// than the longest the next character is a letter or digit, so only the longest can go on.
// Letters beyond ASCII may fold into the classes, so they leave the answer to the engine.
bool mayOpenTag(std::u16string_view text, std::size_t at) {
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == u'/') ++i;
  if (i >= text.size()) return false;
  if (text[i] >= 0x80) return true;
  if (!isAsciiLetter(text[i])) return false;
  while (i < text.size() && text[i] < 0x80 && asciiAlphanumerics[text[i]]) ++i;
  if (i == text.size()) return false;
  char16_t next = text[i];
  return next >= 0x80 || next == u'/' || next == u'>' || isEngineSpace(next);
}

// Where each step's pattern can begin; every match begins with "<".
bool mayStartScript(std::u16string_view text, std::size_t at) {
  return mayMatchLiteral(text, at, u"<sub>") || mayMatchLiteral(text, at, u"<sup>");
}
bool mayStartSummary(std::u16string_view text, std::size_t at) { return mayMatchLiteral(text, at, u"<summary>"); }
bool mayStartImage(std::u16string_view text, std::size_t at) { return mayMatchLiteral(text, at, u"<img"); }
bool mayStartLineBreak(std::u16string_view text, std::size_t at) { return mayMatchLiteral(text, at, u"<br"); }

// In the order the steps run.
constexpr std::array<bool (*)(std::u16string_view, std::size_t), 5> mayStartStep{
    mayStartScript, mayStartSummary, mayStartImage, mayStartLineBreak, mayOpenTag};

// What a segment may need, from one scan: the steps that can match in it (bit k for step k), and
// whether an entity can.
struct Needs {
  unsigned steps = 0;
  bool entities = false;
};

Needs needsOf(std::u16string_view text) {
  Needs needs;
  for (std::size_t at = 0; (at = UnitSearch::find<u'<', u'&'>(text, at)) < text.size(); ++at) {
    if (text[at] == u'&') {
      needs.entities = true;
      continue;
    }
    // A step already needed is not asked again.
    for (unsigned k = 0; k < mayStartStep.size(); ++k)
      if (!(needs.steps & (1u << k)) && mayStartStep[k](text, at)) needs.steps |= 1u << k;
  }
  return needs;
}

// Copies `text` into `out` with each match replaced, or returns false and leaves `out` alone
// when nothing matched. `next(from)` finds the next match; `replace(out)` appends what it becomes.
template <class Next, class Replace>
bool rewriting(std::u16string_view text, std::u16string& out, Next next, Replace replace) {
  std::size_t copied = 0;
  bool any = false;
  for (TextRange match; (match = next(copied)).found();) {
    if (!any) out.clear();
    any = true;
    out.append(text.substr(copied, match.location - copied));
    replace(out);
    copied = match.end();
  }
  if (any) out.append(text.substr(copied));
  return any;
}

// The first match from `from` on that begins at a "<" before `limit` where `mayStart` holds.
template <class Pattern>
TextRange nextMatch(Pattern&& pattern, std::u16string_view text, std::size_t from, std::size_t limit,
                    bool (*mayStart)(std::u16string_view, std::size_t)) {
  for (std::size_t at = from; (at = UnitSearch::find<u'<'>(text, at)) < limit; ++at)
    if (mayStart(text, at) && pattern.matchesAt(at)) return pattern.match().range();
  return {};
}

// Adapts a plain pattern to nextMatch, its matches bounded by the text's end.
struct Bounded {
  ExtensionResolutionMatching::Pattern& pattern;
  std::size_t limit;
  bool matchesAt(std::size_t at) { return pattern.matchesAt(at, limit); }
  const ExtensionResolutionMatching::Pattern& match() const { return pattern; }
};

Regex enginePattern(std::u16string_view source) {
  Regex regex(source, Regex::caseInsensitive);
  regex.setTimeLimit(ExtensionResolutionMatching::searchTimeLimit);
  return regex;
}

// The value of the attribute `name` in an image tag; the engine reads tags that are not ASCII.
std::u16string quotedValue(std::u16string_view name, std::u16string_view tag, bool& found) {
  std::u16string_view value;
  auto answer = HTMLTagShortcuts::quotedAttribute(tag, name, value);
  found = answer == ExtensionResolutionMatching::Answer::yes;
  if (answer != ExtensionResolutionMatching::Answer::engine) return std::u16string(value);
  auto source = u"\\b" + std::u16string(name) + u"\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')";
  auto match = enginePattern(source).firstMatch(tag);
  found = match.has_value();
  if (!match) return {};
  return std::u16string(match->groups[1].found() ? match->group(tag, 1) : match->group(tag, 2));
}

void appendDecodingEntities(std::u16string& out, std::u16string_view text) {
  std::size_t copied = 0;
  for (std::size_t at = 0; (at = UnitSearch::find<u'&'>(text, at)) < text.size(); ++at) {
    for (auto [entity, character] : entities) {
      if (text.substr(at, entity.size()) != entity) continue;
      out.append(text.substr(copied, at - copied));
      out.append(character);
      copied = at + entity.size();
      at = copied - 1;
      break;
    }
  }
  out.append(text.substr(copied));
}

}  // namespace

bool HTMLConversion::mayChange(std::u16string_view line) { return UnitSearch::contains<u'<', u'&'>(line); }

void HTMLConversion::append(std::u16string& out, std::u16string_view line) {
  if (!mayChange(line)) {
    out.append(line);
    return;
  }
  std::size_t start = 0;
  for (std::size_t index = 0;; ++index) {
    std::size_t tick = UnitSearch::find<u'`'>(line, start);
    auto segment = line.substr(start, tick - start);
    if (index % 2 == 0)
      appendSegment(out, segment);
    else
      out.append(segment);
    if (tick == line.size()) break;
    out.push_back(u'`');
    start = tick + 1;
  }
}

const HTMLConversion::Step HTMLConversion::steps[] = {&HTMLConversion::scripts, &HTMLConversion::summaries,
                                                      &HTMLConversion::images, &HTMLConversion::lineBreaks,
                                                      &HTMLConversion::otherTags};

void HTMLConversion::appendSegment(std::u16string& out, std::u16string_view segment) {
  Needs needs = needsOf(segment);
  std::u16string_view text = segment;
  std::size_t next = 0;
  for (unsigned k = 0; k < std::size(steps) && needs.steps != 0; ++k) {
    if (!(needs.steps & (1u << k)) || !(this->*steps[k])(text, scratch_[next])) continue;
    text = scratch_[next];
    next ^= 1;
    // A rewrite can join pieces into a new match of a later step; it adds no "&".
    needs.steps = needsOf(text).steps & ~((2u << k) - 1);
  }
  if (needs.entities)
    appendDecodingEntities(out, text);
  else
    out.append(text);
}

bool HTMLConversion::scripts(std::u16string_view text, std::u16string& out) {
  script_.setText(text, document_);
  // Linear as it stands: every try ends at the next "<".
  return rewriting(
      text, out,
      [&](std::size_t from) {
        return nextMatch(Bounded{script_, text.size()}, text, from, text.size(), mayStartScript);
      },
      [&](std::u16string& to) {
        auto content = script_.group(2);
        bool sup = Text::lowercased(script_.group(1)) == u"sup";
        auto result = sup ? mapped(content, scriptSource, superscripts) : mapped(content, subscriptSource, subscripts);
        if (result)
          to.append(*result);
        else
          to.append(content);
      });
}

bool HTMLConversion::summaries(std::u16string_view text, std::u16string& out) {
  summary_.setText(text, document_);
  return rewriting(
      text, out, [&](std::size_t from) { return nextMatch(summary_, text, from, text.size(), mayStartSummary); },
      [&](std::u16string& to) {
        to.append(u"**");
        to.append(Text::trimmed(summary_.match().group(1)));
        to.append(u"**");
      });
}

bool HTMLConversion::images(std::u16string_view text, std::u16string& out) {
  // Every try runs to the next ">", so none can match after the last one.
  std::size_t lastCloser = text.rfind(u'>');
  if (lastCloser == npos) return false;
  image_.setText(text, document_);
  return rewriting(
      text, out,
      [&](std::size_t from) {
        return nextMatch(Bounded{image_, lastCloser + 1}, text, from, lastCloser, mayStartImage);
      },
      [&](std::u16string& to) {
        auto tag = image_.group(0);
        bool hasSource = false, hasAlt = false;
        auto source = quotedValue(u"src", tag, hasSource);
        if (!hasSource) return;
        auto alt = quotedValue(u"alt", tag, hasAlt);
        to.append(u"![").append(alt).append(u"](").append(source).append(u")");
      });
}

bool HTMLConversion::lineBreaks(std::u16string_view text, std::u16string& out) {
  lineBreak_.setText(text, document_);
  return rewriting(
      text, out,
      [&](std::size_t from) {
        return nextMatch(Bounded{lineBreak_, text.size()}, text, from, text.size(), mayStartLineBreak);
      },
      [](std::u16string& to) { to.push_back(u'\u2028'); });
}

bool HTMLConversion::otherTags(std::u16string_view text, std::u16string& out) {
  tag_.setText(text, document_);
  // Linear as it stands: every try ends at the next "<" or ">".
  return rewriting(
      text, out,
      [&](std::size_t from) {
        return nextMatch(Bounded{tag_, text.size()}, text, from, text.size(), mayOpenTag);
      },
      [&](std::u16string& to) {
        auto name = Text::lowercased(tag_.group(1));
        for (auto [tag, marker] : inlineTagMarkers)
          if (name == tag) return void(to.append(marker));
        for (auto tag : transparentTags)
          if (name == tag) return;
        to.append(tag_.group(0));
      });
}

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
  std::u16string out;
  out.reserve(line.size());
  HTMLConversion().append(out, line);
  return out;
}

std::u16string replacingMatches(std::u16string_view source, std::u16string_view text, const MatchTransform& transform) {
  Regex regex = enginePattern(source);
  if (!regex.isValid()) return std::u16string(text);
  return regex.replacingMatches(text, [&](const RegexMatch& m, std::u16string_view w) {
    std::vector<std::u16string_view> groups;
    for (std::size_t g = 0; g < m.groups.size(); ++g) groups.push_back(m.group(w, g));
    return transform(groups);
  });
}

}  // namespace ExportMarkdownParser
