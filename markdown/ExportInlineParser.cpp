#include "markdown/ExportInlineParser.hpp"

#include <optional>

#include "markdown/InlineParserCharacters.hpp"
#include "markdown/InlineParserScans.hpp"
#include "platform/Graphemes.hpp"

namespace ExportInlineParser {
namespace {

// Links and emphasis nest at most this deep; deeper openers stay literal text. It keeps the
// stack small whatever the input, and no real document comes near it.
constexpr int maximumNesting = 32;

constexpr std::u16string_view escapable = u"\\`*_{}[]()#+-.!|~=<>$";

struct LinkParts {
  std::size_t labelEnd;  // the closing bracket
  std::u16string destination;
  std::size_t end;
};

class RunParser {
 public:
  RunParser(std::u16string_view text, const std::vector<std::u16string>& math)
      : c_(text), scans_(c_), math_(math) {}

  ExportRuns parse() {
    parseRuns(0, c_.size(), ExportRun{}, 0);
    return std::move(result_);
  }

 private:
  InlineCharacters c_;
  InlineScans scans_;
  const std::vector<std::u16string>& math_;
  ExportRuns result_;  // every level appends here in order; the merge comes afterwards

  // One nesting level: the characters from `begin` up to `end`, styled on top of `base`.
  struct Level {
    std::size_t begin, end;
    const ExportRun& base;
    int depth;
    CodeSpanScan codeSpans;
    std::u16string pending;  // characters that become one plain run
  };

  void parseRuns(std::size_t begin, std::size_t end, const ExportRun& base, int depth) {
    Level level{begin, end, base, depth, CodeSpanScan(c_, scans_, begin, end), {}};
    for (std::size_t i = begin; i < end;) {
      if (auto next = construct(level, i)) {
        i = *next;
        continue;
      }
      level.pending.append(c_.text(i, i + 1));
      ++i;
    }
    flush(level);
  }

  void flush(Level& level) {
    if (level.pending.empty()) return;
    ExportRun run = level.base;
    run.text = std::move(level.pending);
    result_.push_back(std::move(run));
    level.pending.clear();
  }

  template <class Style>
  void append(Level& level, std::u16string_view text, Style style) {
    flush(level);
    ExportRun run = level.base;
    run.text = std::u16string(text);
    style(run);
    result_.push_back(std::move(run));
  }

  // The construct that starts at i, in the rules' priority; the index after it.
  std::optional<std::size_t> construct(Level& level, std::size_t i) {
    switch (c_.key(i)) {
      case u'\uE000': return mathPlaceholder(level, i);
      case u'\\': return escape(level, i);
      case u'\u2028':
        flush(level);
        result_.push_back(ExportRun::lineBreak);
        return i + 1;
      case u'`': return codeSpan(level, i);
      case u'!': return image(level, i);
      case u'[': return link(level, i);
      case u'<': return autolink(level, i);
      case u'*': case u'_': case u'~': case u'=': return emphasis(level, i);
      default: return std::nullopt;
    }
  }

  std::optional<std::size_t> mathPlaceholder(Level& level, std::size_t i) {
    auto j = scans_.next(u'\uE001', i, level.end);
    if (!j) return std::nullopt;
    auto k = mathIndex(i + 1, *j);
    if (!k) return std::nullopt;
    append(level, math_[*k], [&](ExportRun& run) { run.math = math_[*k]; });
    return *j + 1;
  }

  std::optional<std::size_t> escape(Level& level, std::size_t i) {
    if (i + 1 >= level.end || escapable.find(c_.key(i + 1)) == std::u16string_view::npos) return std::nullopt;
    level.pending.append(c_.text(i + 1, i + 2));
    return i + 2;
  }

  std::optional<std::size_t> codeSpan(Level& level, std::size_t i) {
    std::size_t k = std::min(scans_.backtickRun(i), level.end - i);
    auto j = level.codeSpans.find(i + k, k);
    if (!j) return std::nullopt;  // the first backtick is text; the next one starts a shorter run
    append(level, spaceTrimmed(c_.text(i + k, *j)), [](ExportRun& run) { run.code = true; });
    return *j + k;
  }

  // An inline image shows as its label, as written, in the enclosing style and without a link.
  std::optional<std::size_t> image(Level& level, std::size_t i) {
    if (i + 2 > level.end || c_.key(i + 1) != u'[') return std::nullopt;
    auto parts = linkParts(i + 1, level.end);
    if (!parts) return std::nullopt;
    append(level, c_.text(i + 2, parts->labelEnd), [](ExportRun&) {});
    return parts->end;
  }

  std::optional<std::size_t> link(Level& level, std::size_t i) {
    if (level.depth >= maximumNesting) return std::nullopt;
    auto parts = linkParts(i, level.end);
    if (!parts) return std::nullopt;
    flush(level);
    ExportRun inner = level.base;
    inner.link = URL::parse(parts->destination);
    parseRuns(i + 1, parts->labelEnd, inner, level.depth + 1);
    return parts->end;
  }

  std::optional<std::size_t> autolink(Level& level, std::size_t i) {
    auto j = scans_.next(u'>', i, level.end);
    if (!j) return std::nullopt;
    auto t = c_.text(i + 1, *j);
    if (!Graphemes::hasPrefix(t, u"http://") && !Graphemes::hasPrefix(t, u"https://") &&
        !Graphemes::hasPrefix(t, u"mailto:"))
      return std::nullopt;
    append(level, t, [&](ExportRun& run) { run.link = URL::parse(t); });
    return *j + 1;
  }

  std::optional<std::size_t> emphasis(Level& level, std::size_t i) {
    if (level.depth >= maximumNesting) return std::nullopt;
    auto span = emphasisSpan(i, level.begin, level.end);
    if (!span) return std::nullopt;
    flush(level);
    ExportRun inner = level.base;
    style(inner, span->delimiter);
    parseRuns(span->contentStart, span->closer, inner, level.depth + 1);
    return span->closer + InlineScans::delimiters[span->delimiter].size();
  }

  // The placeholder's index when the characters from `from` to `to` read as one into the table.
  std::optional<std::size_t> mathIndex(std::size_t from, std::size_t to) const {
    auto digits = c_.text(from, to);
    std::size_t p = 0;
    bool negative = false;
    if (!digits.empty() && (digits[0] == u'+' || digits[0] == u'-')) {
      negative = digits[0] == u'-';
      p = 1;
    }
    if (p == digits.size()) return std::nullopt;
    std::size_t value = 0;
    for (; p < digits.size(); ++p) {
      if (digits[p] < u'0' || digits[p] > u'9') return std::nullopt;
      value = value * 10 + (digits[p] - u'0');
      if (value > math_.size()) value = math_.size();  // large is simply out of range
    }
    if (negative && value != 0) return std::nullopt;
    if (value >= math_.size()) return std::nullopt;
    return value;
  }

  static std::u16string_view spaceTrimmed(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
  }

  std::optional<LinkParts> linkParts(std::size_t s, std::size_t end) {
    if (c_.key(s) != u'[') return std::nullopt;
    auto b = scans_.closingBracket(s, end);
    if (!b || *b + 1 >= end || c_.key(*b + 1) != u'(') return std::nullopt;
    auto j = scans_.closingParenthesis(*b + 1, end);
    if (!j) return std::nullopt;
    return LinkParts{*b, destination(c_.text(*b + 2, *j)), *j + 1};
  }

  struct Emphasis {
    std::size_t delimiter, contentStart, closer;
  };

  // The first delimiter of the family that opens at i and finds its closer.
  std::optional<Emphasis> emphasisSpan(std::size_t i, std::size_t begin, std::size_t end) {
    for (std::size_t d = 0; d < InlineScans::delimiters.size(); ++d) {
      auto delimiter = InlineScans::delimiters[d];
      if (!c_.has(delimiter, i, end)) continue;
      if (delimiter == u"_" && i > begin && c_.isLetterOrNumber(i - 1)) continue;
      std::size_t s = i + delimiter.size();
      if (s >= end || c_.isWhitespace(s)) continue;
      auto j = scans_.closer(d, s, end);
      if (!j || *j <= s || c_.isWhitespace(*j - 1)) continue;
      return Emphasis{d, s, *j};
    }
    return std::nullopt;
  }

  static void style(ExportRun& run, std::size_t delimiter) {
    switch (delimiter) {
      case 0: run.bold = run.italic = true; break;
      case 1: case 2: run.bold = true; break;
      case 3: run.strike = true; break;
      case 4: run.highlight = true; break;
      default: run.italic = true; break;
    }
  }
};

bool mergeable(const ExportRun& a, const ExportRun& b) {
  return !a.isLineBreak && !b.isLineBreak && !a.math && !b.math && a.bold == b.bold && a.italic == b.italic &&
         a.strike == b.strike && a.code == b.code && a.highlight == b.highlight && a.link == b.link;
}

}  // namespace

ExportRuns parse(std::u16string_view text) {
  auto [prepared, math] = extractingMath(text);
  ExportRuns runs = RunParser(prepared, math).parse();
  // Merged in place: the runs kept so far are a prefix of the array.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (kept > 0 && mergeable(runs[kept - 1], runs[k])) runs[kept - 1].text += runs[k].text;
    else if (kept++ != k) runs[kept - 1] = std::move(runs[k]);
  }
  runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(kept), runs.end());
  return runs;
}

std::u16string plainText(const ExportRuns& runs) {
  std::u16string text;
  for (const auto& run : runs) text += run.isLineBreak ? std::u16string_view(u" ") : std::u16string_view(run.text);
  return text;
}

}  // namespace ExportInlineParser
