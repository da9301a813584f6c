// Footnotes: definitions collected from their lines, references numbered by first appearance,
// notes listed after a rule at the end.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "markdown/ExtensionResolution.hpp"
#include "markdown/ExtensionResolutionMatching.hpp"
#include "platform/GraphemeSearch.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Normalization.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace ExportMarkdownParser {
namespace {

using ExtensionResolutionMatching::isEngineSpace;

bool containsWhitespace(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto scalar = Text::scalarAt(text, i);
    if (Text::hasWhiteSpaceProperty(scalar.value)) return true;
    i += scalar.length;
  }
  return false;
}

// The next place from `from` on where "\[\^([^\]\s]+)\]" can match. A reference is "[^", then
// characters that are neither "]" nor white space, then "]"; when the run of such characters ends
// anywhere else, every start inside the run fails the same way, so the scan resumes after it.
TextRange nextReferenceWindow(std::u16string_view body, std::size_t& from) {
  for (std::size_t i = from; (i = UnitSearch::find<u'['>(body, i)) < body.size();) {
    if (i + 1 == body.size() || body[i + 1] != u'^') {
      ++i;
      continue;
    }
    std::size_t e = i + 2;
    while (e < body.size() && body[e] != u']' && !isEngineSpace(body[e])) ++e;
    if (e < body.size() && body[e] == u']' && e > i + 2) {
      from = e + 1;
      return {i, e + 1 - i};
    }
    i = e;
  }
  from = body.size();
  return {};
}

// "\[\^([^\]\s]+)\]" exactly: no character folds into "[", "^", "]" or white space.
ExtensionResolutionMatching::Answer referenceAt(std::u16string_view body, std::size_t start, std::size_t limit,
                                                ExtensionResolutionMatching::Groups& groups) {
  using ExtensionResolutionMatching::Answer;
  limit = std::min(limit, body.size());
  if (start + 2 > limit || body.substr(start, 2) != u"[^") return Answer::no;
  std::size_t end = start + 2;
  while (end < limit && body[end] != u']' && !isEngineSpace(body[end])) ++end;
  if (end == start + 2 || end >= limit || body[end] != u']') return Answer::no;
  groups = {TextRange{start, end + 1 - start}, TextRange{start + 2, end - start - 2}, TextRange{}};
  return Answer::yes;
}

// Ids compare by canonical equivalence; below U+00C0 every text is its own decomposition.
std::u16string_view canonical(std::u16string_view id, std::u16string& storage) {
  for (char16_t unit : id) {
    if (unit < 0xC0) continue;
    storage = Normalization::decomposed(id);
    return storage;
  }
  return id;
}

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>{}(key); }
};

// Writes the result over the text it reads. The writing stays behind the reading while markers
// are no longer than what they replace together with what earlier ones saved; past that, the
// result moves to a buffer of its own.
class Rewriter {
 public:
  explicit Rewriter(std::u16string& text) : text_(text) {}

  void copy(std::size_t from, std::size_t to) {
    if (spill_)
      spill_->append(text_, from, to - from);
    else if (from != written_)
      std::char_traits<char16_t>::move(text_.data() + written_, text_.data() + from, to - from);
    if (!spill_) written_ += to - from;
  }

  // `piece` takes the place of what the reading has passed up to `readEnd`.
  void write(std::u16string_view piece, std::size_t readEnd) {
    if (!spill_ && written_ + piece.size() > readEnd) {
      spill_.emplace();
      spill_->reserve(text_.size() + text_.size() / 8);
      spill_->append(text_, 0, written_);
    }
    if (spill_)
      spill_->append(piece);
    else
      written_ += piece.copy(text_.data() + written_, piece.size());
  }

  void finish() {
    if (spill_)
      text_ = std::move(*spill_);
    else
      text_.resize(written_);
  }

 private:
  std::u16string& text_;
  std::size_t written_ = 0;
  std::optional<std::u16string> spill_;
};

}  // namespace

std::optional<FootnoteDefinition> footnoteDefinition(std::u16string_view line) {
  // Most lines answer at their first character, before any trimming.
  if (line.empty() || (line[0] < 0x80 && line[0] != u'[' && line[0] != u' ' && line[0] != u'\t')) return std::nullopt;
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

void resolveFootnotes(std::u16string& body, const std::vector<FootnoteDefinition>& definitions) {
  // The first definition of an id wins.
  std::unordered_map<std::u16string, std::size_t, KeyHash, std::equal_to<>> firstDefinition;
  std::u16string storage;
  for (std::size_t k = 0; k < definitions.size(); ++k)
    firstDefinition.try_emplace(std::u16string(canonical(definitions[k].id, storage)), k);

  std::vector<std::int64_t> numbers(definitions.size());  // 0 until first referenced
  std::vector<std::size_t> order;                         // definitions in reference order
  ExtensionResolutionMatching::Pattern reference(u"\\[\\^([^\\]\\s]+)\\]", referenceAt);
  reference.setText(body);
  Rewriter rewriter(body);
  std::size_t read = 0;
  for (std::size_t from = 0;;) {
    TextRange window = nextReferenceWindow(body, from);
    if (!window.found()) break;
    if (!reference.matchesAt(window.location, window.end())) continue;
    auto definition = firstDefinition.find(canonical(reference.group(1), storage));
    if (definition == firstDefinition.end()) continue;
    std::int64_t& number = numbers[definition->second];
    if (number == 0) {
      order.push_back(definition->second);
      number = static_cast<std::int64_t>(order.size());
    }
    TextRange match = reference.range();
    rewriter.copy(read, match.location);
    rewriter.write(footnoteMarker(number), match.end());
    read = match.end();
  }
  rewriter.copy(read, body.size());
  rewriter.finish();
  if (order.empty()) return;
  body += u"\n\n---\n\n";
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) body += u'\n';
    body += Text::decimal(static_cast<std::int64_t>(k) + 1);
    body += u". ";
    body += definitions[order[k]].text;
  }
}

std::u16string resolvingFootnotes(std::u16string_view body, const std::vector<FootnoteDefinition>& definitions) {
  std::u16string out(body);
  resolveFootnotes(out, definitions);
  return out;
}

}  // namespace ExportMarkdownParser
