// The math rules run literally (a fresh closer search from every opener), for differential tests.
#pragma once

#include <vector>

#include "markdown/MarkdownMathParser.hpp"
#include "platform/Text.hpp"

namespace MathReferenceParser {

inline bool ws(char16_t c) { return !(c >= 0xD800 && c <= 0xDFFF) && Text::hasWhiteSpaceProperty(c); }
inline bool num(char16_t c) { return !(c >= 0xD800 && c <= 0xDFFF) && Text::hasNumericType(c); }
inline bool evenBefore(std::u16string_view t, std::size_t i) {
  std::size_t k = 0;
  while (i > k && t[i - k - 1] == u'\\') ++k;
  return k % 2 == 0;
}

// Inline code spans of one line, searched literally from every opening run.
inline std::vector<TextRange> inlineCodeRanges(std::u16string_view t, std::size_t i, std::size_t E) {
  std::vector<TextRange> out;
  while (i < E) {
    if (t[i] != u'`' || !evenBefore(t, i)) { ++i; continue; }
    std::size_t k = 0;
    while (i + k < E && t[i + k] == u'`') ++k;
    std::optional<std::size_t> close;
    for (std::size_t p = i + k; p + k <= E && !close; ++p) {
      bool run = true;
      for (std::size_t q = 0; q < k; ++q) run = run && t[p + q] == u'`';
      if (run) close = p;
    }
    if (close) { out.push_back({i, *close + k - i}); i = *close + k; } else i += k;
  }
  return out;
}

inline std::vector<MarkdownMathExpression> parse(std::u16string_view text) {
  struct D { std::u16string_view open, close; MarkdownMathKind kind; };
  const D pairs[] = {{u"$$", u"$$", MarkdownMathKind::block}, {u"\\[", u"\\]", MarkdownMathKind::block},
                     {u"\\(", u"\\)", MarkdownMathKind::inlineMath}, {u"$", u"$", MarkdownMathKind::inlineMath}};
  const std::size_t L = text.size();
  if (L < 2) return {};
  auto X = MarkdownMathParser::normalizedRanges(MarkdownMathParser::codeRanges(text));
  auto inside = [&](std::size_t p) -> std::optional<std::size_t> {
    for (auto& r : X) if (r.location <= p && p < r.end()) return r.end();
    return std::nullopt;
  };
  std::vector<MarkdownMathExpression> out;
  std::size_t a = 0;
  while (a < L) {
    if (auto e = inside(a)) { a = *e; continue; }
    const D* d = nullptr;
    for (const D& p : pairs) {
      if (text.substr(a, p.open.size()) != p.open || !evenBefore(text, a)) continue;
      if (p.open == u"$" && !(a + 1 < L && !ws(text[a + 1]))) continue;
      d = &p;
      break;
    }
    if (!d) { ++a; continue; }
    std::size_t I = a + d->open.size(), K = d->close.size(), n = I;
    std::optional<std::size_t> close;
    while (n + K <= L) {
      if (auto e = inside(n)) { n = *e; continue; }
      if (d->kind == MarkdownMathKind::inlineMath && (text[n] == u'\n' || text[n] == u'\r')) break;
      bool valid = text.substr(n, K) == d->close && evenBefore(text, n);
      if (valid && d->close == u"$") valid = !ws(text[n - 1]) && (n + 1 >= L || !num(text[n + 1]));
      if (valid) { close = n; break; }
      ++n;
    }
    if (close) {
      auto latex = Text::trimmedWithNewlines(text.substr(I, *close - I));
      bool overlap = false;
      for (auto& r : X) overlap = overlap || (r.location < *close + K && a < r.end());
      if (!latex.empty() && !overlap) {
        out.push_back({d->kind, {a, *close + K - a}, {I, *close - I}, {a, d->open.size()}, {*close, K}, std::u16string(latex)});
        a = *close + K;
        continue;
      }
    }
    a += d->open.size();
  }
  return out;
}

}  // namespace MathReferenceParser
