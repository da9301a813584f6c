#include "markdown/MarkdownMathParser.hpp"

#include <algorithm>
#include <array>

#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace MarkdownMathParser {
namespace {

struct Delimiter {
  std::u16string_view opening;
  std::u16string_view closing;
  MarkdownMathKind kind;
};

constexpr std::array<Delimiter, 4> delimiters{{
    {u"$$", u"$$", MarkdownMathKind::block},
    {u"\\[", u"\\]", MarkdownMathKind::block},
    {u"\\(", u"\\)", MarkdownMathKind::inlineMath},
    {u"$", u"$", MarkdownMathKind::inlineMath},
}};

bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool unitIsWhiteSpace(char16_t c) { return !isSurrogate(c) && Text::hasWhiteSpaceProperty(c); }
bool unitIsNumber(char16_t c) { return !isSurrogate(c) && Text::hasNumericType(c); }

bool evenBackslashesBefore(std::u16string_view text, std::size_t i) {
  std::size_t count = 0;
  while (i > count && text[i - count - 1] == u'\\') ++count;
  return count % 2 == 0;
}

// Answers "where does the excluded range holding p end" for positions that only grow.
class ExclusionCursor {
 public:
  explicit ExclusionCursor(const std::vector<TextRange>& ranges) : ranges_(ranges) {}
  // p itself when p lies in no excluded range.
  std::size_t skipping(std::size_t p) {
    while (next_ < ranges_.size() && ranges_[next_].end() <= p) ++next_;
    if (next_ < ranges_.size() && ranges_[next_].location <= p) return ranges_[next_].end();
    return p;
  }

 private:
  const std::vector<TextRange>& ranges_;
  std::size_t next_ = 0;
};

bool intersectsAny(const std::vector<TextRange>& ranges, std::size_t start, std::size_t end) {
  auto it = std::upper_bound(ranges.begin(), ranges.end(), start,
                             [](std::size_t p, const TextRange& r) { return p < r.end(); });
  return it != ranges.end() && it->location < end;
}

bool isValidClosing(const Delimiter& delimiter, std::size_t n, std::u16string_view text) {
  if (delimiter.closing != u"$") return true;
  if (unitIsWhiteSpace(text[n - 1])) return false;
  return n + 1 >= text.size() || !unitIsNumber(text[n + 1]);
}

// The tests of the two searches: a delimiter's closer, and the line break that ends inline math.
struct ClosingTest {
  std::u16string_view text;
  const Delimiter* delimiter;
  // Every closer starts with one of these.
  std::size_t candidate(std::size_t n) const { return UnitSearch::find<u'$', u'\\'>(text, n); }
  bool operator()(std::size_t n) const {
    return text.substr(n, delimiter->closing.size()) == delimiter->closing && evenBackslashesBefore(text, n) &&
           isValidClosing(*delimiter, n, text);
  }
};

struct LineBreakTest {
  std::u16string_view text;
  std::size_t candidate(std::size_t n) const { return UnitSearch::find<u'\n', u'\r'>(text, n); }
  bool operator()(std::size_t n) const { return text[n] == u'\n' || text[n] == u'\r'; }
};

// The first position from a start on (outside excluded ranges, with `width` units left) that
// satisfies a test. Starts only grow, and the answer for one start holds for every later start
// up to it, so each position is examined once over a whole parse.
template <class Test>
class ForwardSearch {
 public:
  ForwardSearch(std::u16string_view text, const std::vector<TextRange>& excluded, std::size_t width, Test test)
      : text_(text), excluded_(excluded), width_(width), test_(test) {}

  std::optional<std::size_t> from(std::size_t start) {
    if (known_ && start >= knownFrom_ && (!answer_ || *answer_ >= start)) return answer_;
    std::size_t n = start;
    answer_.reset();
    while (n + width_ <= text_.size()) {
      std::size_t skipped = excluded_.skipping(n);
      if (skipped != n) {
        n = skipped;
        continue;
      }
      if (test_(n)) {
        answer_ = n;
        break;
      }
      // Nothing between here and the test's next candidate can pass it.
      n = test_.candidate(n + 1);
    }
    known_ = true;
    knownFrom_ = start;
    return answer_;
  }

 private:
  std::u16string_view text_;
  ExclusionCursor excluded_;
  std::size_t width_;
  Test test_;
  bool known_ = false;
  std::size_t knownFrom_ = 0;
  std::optional<std::size_t> answer_;
};

bool opens(const Delimiter& delimiter, std::u16string_view text, std::size_t a) {
  if (text.substr(a).substr(0, delimiter.opening.size()) != delimiter.opening) return false;
  if (!evenBackslashesBefore(text, a)) return false;
  if (delimiter.opening == u"$") return a + 1 < text.size() && !unitIsWhiteSpace(text[a + 1]);
  return true;
}

}  // namespace

bool mayHoldMath(std::u16string_view text) {
  for (std::size_t p = 0; (p = UnitSearch::find<u'$', u'\\'>(text, p)) < text.size(); ++p) {
    if (text[p] == u'$') return true;
    if (p + 1 < text.size() && (text[p + 1] == u'[' || text[p + 1] == u'(')) return true;
  }
  return false;
}

std::vector<MarkdownMathExpression> parse(std::u16string_view text, std::vector<TextRange> excluding) {
  const std::size_t L = text.size();
  if (L < 2 || !mayHoldMath(text)) return {};
  auto code = codeRanges(text);
  excluding.insert(excluding.end(), code.begin(), code.end());
  const std::vector<TextRange> X = normalizedRanges(std::move(excluding));

  auto closer = [&](std::size_t k) {
    return ForwardSearch(text, X, delimiters[k].closing.size(), ClosingTest{text, &delimiters[k]});
  };
  auto lineBreak = [&](std::size_t k) {
    return ForwardSearch(text, X, delimiters[k].closing.size(), LineBreakTest{text});
  };
  static_assert(delimiters.size() == 4);
  std::array closers{closer(0), closer(1), closer(2), closer(3)};
  std::array lineBreaks{lineBreak(0), lineBreak(1), lineBreak(2), lineBreak(3)};

  std::vector<MarkdownMathExpression> found;
  ExclusionCursor outer(X);
  std::size_t a = 0;
  while (a < L) {
    // Every opening delimiter starts with one of these; other characters need no exclusion test.
    if (text[a] != u'$' && text[a] != u'\\') {
      a = UnitSearch::find<u'$', u'\\'>(text, a);
      continue;
    }
    if (std::size_t skipped = outer.skipping(a); skipped != a) {
      a = skipped;
      continue;
    }
    std::size_t pair = 0;
    while (pair < delimiters.size() && !opens(delimiters[pair], text, a)) ++pair;
    if (pair == delimiters.size()) {
      ++a;
      continue;
    }
    const Delimiter& d = delimiters[pair];
    const std::size_t I = a + d.opening.size(), K = d.closing.size();
    auto n = closers[pair].from(I);
    if (n && d.kind == MarkdownMathKind::inlineMath) {
      if (auto lineBreak = lineBreaks[pair].from(I); lineBreak && *lineBreak < *n) n.reset();
    }
    if (n && !intersectsAny(X, a, *n + K)) {
      auto latex = Text::trimmedWithNewlines(text.substr(I, *n - I));
      if (!latex.empty()) {
        found.push_back({d.kind, {a, *n + K - a}, {I, *n - I}, {a, d.opening.size()}, {*n, K}, std::u16string(latex)});
        a = *n + K;
        continue;
      }
    }
    a += std::max<std::size_t>(1, d.opening.size());
  }
  return found;
}

}  // namespace MarkdownMathParser
