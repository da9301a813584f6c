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

  // One level: the characters from `begin` up to `end`, styled on top of `base`.
  void parseRuns(std::size_t begin, std::size_t end, const ExportRun& base, int depth) {
    std::u16string pending;
    CodeSpanScan codeSpans(c_, scans_, begin, end);
    auto flush = [&] {
      if (pending.empty()) return;
      ExportRun run = base;
      run.text = std::move(pending);
      result_.push_back(std::move(run));
      pending.clear();
    };
    auto append = [&](std::u16string_view text, auto&& style) {
      ExportRun run = base;
      run.text = std::u16string(text);
      style(run);
      result_.push_back(std::move(run));
    };
    const bool nests = depth < maximumNesting;
    std::size_t i = begin;
    while (i < end) {
      const char16_t key = c_.key(i);
      if (key == u'\uE000') {
        if (auto j = scans_.next(u'\uE001', i, end)) {
          if (auto k = mathIndex(i + 1, *j)) {
            flush();
            append(math_[*k], [&](ExportRun& run) { run.math = math_[*k]; });
            i = *j + 1;
            continue;
          }
        }
      }
      if (key == u'\\' && i + 1 < end && escapable.find(c_.key(i + 1)) != std::u16string_view::npos) {
        pending.append(c_.text(i + 1, i + 2));
        i += 2;
        continue;
      }
      if (key == u'\u2028') {
        flush();
        result_.push_back(ExportRun::lineBreak);
        ++i;
        continue;
      }
      if (key == u'`') {
        std::size_t k = std::min(scans_.backtickRun(i), end - i);
        if (auto j = codeSpans.find(i + k, k)) {
          flush();
          append(spaceTrimmed(c_.text(i + k, *j)), [](ExportRun& run) { run.code = true; });
          i = *j + k;
          continue;
        }
      }
      if (key == u'!' && i + 2 <= end && c_.key(i + 1) == u'[') {
        if (auto parts = linkParts(i + 1, end)) {
          flush();
          append(c_.text(i + 2, parts->labelEnd), [](ExportRun&) {});
          i = parts->end;
          continue;
        }
      }
      if (key == u'[' && nests) {
        if (auto parts = linkParts(i, end)) {
          flush();
          ExportRun inner = base;
          inner.link = URL::parse(parts->destination);
          parseRuns(i + 1, parts->labelEnd, inner, depth + 1);
          i = parts->end;
          continue;
        }
      }
      if (key == u'<') {
        if (auto j = scans_.next(u'>', i, end)) {
          auto t = c_.text(i + 1, *j);
          if (Graphemes::hasPrefix(t, u"http://") || Graphemes::hasPrefix(t, u"https://") ||
              Graphemes::hasPrefix(t, u"mailto:")) {
            flush();
            append(t, [&](ExportRun& run) { run.link = URL::parse(t); });
            i = *j + 1;
            continue;
          }
        }
      }
      if ((key == u'*' || key == u'_' || key == u'~' || key == u'=') && nests) {
        if (auto span = emphasis(i, begin, end)) {
          flush();
          ExportRun inner = base;
          style(inner, span->delimiter);
          parseRuns(span->contentStart, span->closer, inner, depth + 1);
          i = span->closer + InlineScans::delimiters[span->delimiter].size();
          continue;
        }
      }
      pending.append(c_.text(i, i + 1));
      ++i;
    }
    flush();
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

  std::optional<Emphasis> emphasis(std::size_t i, std::size_t begin, std::size_t end) {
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
