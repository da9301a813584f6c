// Footnotes: definitions collected from their lines, references numbered by first appearance,
// notes listed after a rule at the end.
#include <unordered_map>

#include "markdown/ExtensionResolution.hpp"
#include "markdown/ExtensionResolutionMatching.hpp"
#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Normalization.hpp"
#include "platform/Text.hpp"

namespace ExportMarkdownParser {
namespace {

namespace Matching = ExtensionResolutionMatching;

bool containsWhitespace(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto scalar = Text::scalarAt(text, i);
    if (Text::hasWhiteSpaceProperty(scalar.value)) return true;
    i += scalar.length;
  }
  return false;
}

// The engine's "\s": the White_Space property; no supplementary character has it.
bool isSpace(char16_t unit) { return (unit < 0xD800 || unit > 0xDFFF) && Text::hasWhiteSpaceProperty(unit); }

// Where "\[\^([^\]\s]+)\]" can match. A reference is "[^", then characters that are neither "]"
// nor white space, then "]"; when the run of such characters ends anywhere else, every start
// inside the run fails the same way, so the scan resumes after it.
std::vector<TextRange> referenceWindows(std::u16string_view body) {
  std::vector<TextRange> windows;
  std::size_t i = 0;
  while ((i = body.find(u"[^", i)) != std::u16string_view::npos) {
    std::size_t e = i + 2;
    while (e < body.size() && body[e] != u']' && !isSpace(body[e])) ++e;
    if (e < body.size() && body[e] == u']' && e > i + 2) {
      windows.push_back({i, e + 1 - i});
      i = e + 1;
    } else {
      i = e;
    }
  }
  return windows;
}

}  // namespace

std::optional<FootnoteDefinition> footnoteDefinition(std::u16string_view line) {
  auto t = Text::trimmed(line);
  if (!Graphemes::hasPrefix(t, u"[^")) return std::nullopt;
  auto close = Graphemes::find(t, u"]:", 2);
  if (close == std::u16string_view::npos) return std::nullopt;
  auto id = t.substr(2, close - 2);
  if (id.empty() || containsWhitespace(id)) return std::nullopt;
  return FootnoteDefinition{std::u16string(id), std::u16string(Text::trimmed(t.substr(close + 2)))};
}

std::u16string footnoteMarker(std::int64_t number) {
  static constexpr std::u16string_view superscripts = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
  std::u16string out;
  for (char16_t digit : Text::decimal(number)) out.push_back(digit == u'-' ? u'⁻' : superscripts[digit - u'0']);
  return out;
}

std::u16string resolvingFootnotes(std::u16string_view body, const std::vector<FootnoteDefinition>& definitions) {
  // Ids compare by canonical equivalence; the first definition of an id wins.
  std::unordered_map<std::u16string, std::size_t> firstDefinition;
  for (std::size_t k = 0; k < definitions.size(); ++k)
    firstDefinition.emplace(Normalization::decomposed(definitions[k].id), k);

  std::unordered_map<std::u16string, std::int64_t> numbers;
  std::vector<std::size_t> order;  // definitions in reference order
  Regex reference(u"\\[\\^([^\\]\\s]+)\\]", Regex::caseInsensitive);
  reference.setTimeLimit(Matching::searchTimeLimit);
  std::u16string out = Matching::replacing(
      reference, body, referenceWindows(body), [&](const RegexMatch& m, std::u16string_view w) {
        auto key = Normalization::decomposed(m.group(w, 1));
        auto definition = firstDefinition.find(key);
        if (definition == firstDefinition.end()) return std::u16string(m.group(w, 0));
        auto [entry, isNew] = numbers.emplace(key, static_cast<std::int64_t>(numbers.size()) + 1);
        if (isNew) order.push_back(definition->second);
        return footnoteMarker(entry->second);
      });
  if (order.empty()) return out;
  out += u"\n\n---\n\n";
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) out += u'\n';
    out += Text::decimal(static_cast<std::int64_t>(k) + 1) + u". " + definitions[order[k]].text;
  }
  return out;
}

}  // namespace ExportMarkdownParser
