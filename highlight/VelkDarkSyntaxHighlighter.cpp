#include "highlight/VelkDarkSyntaxHighlighter.hpp"

#include <algorithm>

#include "highlight/HighlightPatterns.hpp"
#include "highlight/IdentifierScanner.hpp"
#include "highlight/KeywordTables.hpp"
#include "highlight/PatternMatches.hpp"
#include "highlight/StringScanner.hpp"
#include "platform/Text.hpp"

using Span = VelkDarkSyntaxHighlighter::HighlightPlan::Span;
using Kind = Span::Kind;

namespace {

namespace Patterns = HighlightPatterns;

bool isCSS(std::u16string_view language) {
  return language == u"css" || language == u"scss" || language == u"less";
}

// The string literals; a hand-written scanner gives the engine's matches of the string pattern.
std::vector<TextRange> stringRanges(std::u16string_view code, std::u16string_view language) {
  return language == u"python" ? StringScanner::pythonStrings(code) : StringScanner::quotedStrings(code);
}

// Comment candidates that do not collide with a string, in location order.
std::vector<TextRange> commentRanges(std::u16string_view code, std::u16string_view language,
                                     const std::vector<TextRange>& strings) {
  std::vector<TextRange> candidates;
  for (const auto& comment : VelkDarkSyntaxHighlighter::commentPatterns(language)) {
    auto found = PatternMatches::find(comment.pattern, comment.options, code);
    candidates.insert(candidates.end(), found.begin(), found.end());
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TextRange& a, const TextRange& b) { return a.location < b.location; });
  std::erase_if(candidates, [&](const TextRange& r) { return VelkDarkSyntaxHighlighter::collides(r, strings); });
  return candidates;
}

void appendGroupRanges(std::u16string_view pattern, std::u16string_view code, const std::vector<TextRange>& excluding,
                       std::vector<Span>& to) {
  VelkDarkSyntaxHighlighter::appendRanges(PatternMatches::find(pattern, 0, code, 1), Kind::function, excluding, to);
}

}  // namespace

std::u16string VelkDarkSyntaxHighlighter::normalize(const std::optional<std::u16string>& label) {
  if (!label) return {};
  std::u16string name(Text::trimmedWithNewlines(Text::lowercased(*label)));
  static constexpr std::pair<std::u16string_view, std::u16string_view> aliases[] = {
      {u"js", u"javascript"}, {u"jsx", u"javascript"}, {u"node", u"javascript"},
      {u"ts", u"typescript"}, {u"tsx", u"typescript"}, {u"py", u"python"},
      {u"rs", u"rust"},       {u"golang", u"go"},      {u"c++", u"cpp"},
      {u"cc", u"cpp"},        {u"cxx", u"cpp"},        {u"cs", u"csharp"},
      {u"c#", u"csharp"},     {u"sh", u"shell"},       {u"zsh", u"shell"},
      {u"bash", u"shell"}};
  for (const auto& [alias, normalized] : aliases)
    if (name == alias) return std::u16string(normalized);
  return name;
}

std::vector<TextRange> VelkDarkSyntaxHighlighter::merged(std::vector<TextRange> ranges) {
  auto byLocation = [](const TextRange& a, const TextRange& b) { return a.location < b.location; };
  if (!std::is_sorted(ranges.begin(), ranges.end(), byLocation))
    std::stable_sort(ranges.begin(), ranges.end(), byLocation);
  std::vector<TextRange> result;
  for (const auto& range : ranges) {
    if (result.empty() || result.back().end() < range.location) {
      result.push_back(range);
    } else {
      auto& current = result.back();
      current.length = std::max(current.end(), range.end()) - current.location;
    }
  }
  return result;
}

bool VelkDarkSyntaxHighlighter::collides(TextRange range, const std::vector<TextRange>& merged) {
  if (range.length == 0) return false;
  auto next = std::lower_bound(merged.begin(), merged.end(), range.end(),
                               [](const TextRange& r, std::size_t end) { return r.location < end; });
  return next != merged.begin() && range.location < std::prev(next)->end();
}

std::vector<VelkDarkSyntaxHighlighter::CommentPattern> VelkDarkSyntaxHighlighter::commentPatterns(
    std::u16string_view language) {
  if (language == u"python" || language == u"ruby" || language == u"shell")
    return {{Patterns::hashComment, Regex::anchorsMatchLines}};
  if (language == u"html" || language == u"xml") return {{Patterns::markupComment, Regex::dotMatchesLineSeparators}};
  return {{Patterns::lineComment, Regex::anchorsMatchLines}, {Patterns::blockComment, Regex::dotMatchesLineSeparators}};
}

void VelkDarkSyntaxHighlighter::appendRanges(std::u16string_view pattern, Kind kind, std::u16string_view code,
                                             const std::vector<TextRange>& excluding, std::vector<Span>& to) {
  appendRanges(PatternMatches::find(pattern, 0, code), kind, excluding, to);
}

void VelkDarkSyntaxHighlighter::appendRanges(const std::vector<TextRange>& matches, Kind kind,
                                             const std::vector<TextRange>& excluding, std::vector<Span>& to) {
  for (const auto& range : matches)
    if (!collides(range, excluding)) to.push_back({range, kind});
}

VelkDarkSyntaxHighlighter::HighlightPlan VelkDarkSyntaxHighlighter::makePlan(
    std::u16string_view code, const std::optional<std::u16string>& language) {
  HighlightPlan plan;
  if (code.empty()) return plan;
  plan.utf16Length = static_cast<std::int64_t>(code.size());
  const std::u16string name = normalize(language);

  const auto strings = stringRanges(code, name);
  const auto comments = commentRanges(code, name, strings);
  const auto excludingComments = merged(comments);
  std::vector<TextRange> shielded = strings;
  shielded.insert(shielded.end(), comments.begin(), comments.end());
  const auto excludingAll = merged(std::move(shielded));

  auto& spans = plan.spans;
    appendRanges(IdentifierScanner::keywords(code, KeywordTables::keywords(name)), Kind::keyword, excludingAll, spans);
  appendRanges(Patterns::number, Kind::number, code, excludingAll, spans);
  appendRanges(Patterns::type, Kind::type, code, excludingAll, spans);
  appendRanges(Patterns::function, Kind::function, code, excludingAll, spans);
  appendRanges(Patterns::directive, Kind::keyword, code, excludingComments, spans);
  if (name == u"c" || name == u"cpp") appendRanges(Patterns::include, Kind::string, code, excludingComments, spans);
  appendRanges(Patterns::annotation, Kind::annotation, code, excludingAll, spans);
  if (isCSS(name)) {
    appendGroupRanges(Patterns::cssSelector, code, excludingAll, spans);
    appendGroupRanges(Patterns::cssProperty, code, excludingAll, spans);
    appendRanges(Patterns::cssNumber, Kind::function, code, excludingAll, spans);
  }
  for (const auto& range : strings) spans.push_back({range, Kind::string});
  for (const auto& range : comments) spans.push_back({range, Kind::comment});
  return plan;
}

const char* caseName(Kind kind) {
  switch (kind) {
    case Kind::comment: return "comment";
    case Kind::string: return "string";
    case Kind::escape: return "escape";
    case Kind::keyword: return "keyword";
    case Kind::function: return "function";
    case Kind::type: return "type";
    case Kind::number: return "number";
    case Kind::annotation: return "annotation";
  }
  return "comment";
}
