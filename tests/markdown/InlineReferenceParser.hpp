// The inline parser's rules run literally: forward scans, copies of the inner characters at
// every level. Slow on purpose; the differential test holds the real parser to its outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "markdown/ExportInlineParser.hpp"
#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"

namespace InlineReferenceParser {

using Chars = std::vector<std::u16string>;

inline bool isWS(const std::u16string& c) { return Text::hasWhiteSpaceProperty(Text::scalarAt(c, 0).value); }
inline bool isLN(const std::u16string& c) {
  char32_t s = Text::scalarAt(c, 0).value;
  return Text::isAlphabetic(s) || Text::hasNumericType(s);
}

struct Parser {
  const Chars& C;
  const std::vector<std::u16string>& math;
  std::size_t n() const { return C.size(); }

  bool has(const std::u16string& D, std::size_t i) const {
    if (i + D.size() > n()) return false;
    for (std::size_t k = 0; k < D.size(); ++k)
      if (C[i + k] != std::u16string(1, D[k])) return false;
    return true;
  }
  std::optional<std::size_t> find(const std::u16string& D, std::size_t s) const {
    std::size_t i = s;
    while (i < n()) {
      if (has(D, i)) return i;
      // Code-span content is literal: a backslash escapes nothing in a search for backticks.
      if (C[i] == u"\\" && D.find_first_not_of(u'`') != std::u16string::npos) i += 2;
      else if (C[i] == u"`" && D != u"`") {
        std::size_t q = i + 1;
        while (q < n() && C[q] != u"`") ++q;
        i = q < n() ? q + 1 : i + 1;
      } else ++i;
    }
    return std::nullopt;
  }
  struct Parts { std::u16string label, destination; std::size_t end; };
  std::u16string join(std::size_t a, std::size_t b) const {
    std::u16string s;
    for (std::size_t k = a; k < b; ++k) s += C[k];
    return s;
  }
  std::optional<Parts> linkParts(std::size_t s) const {
    if (s >= n() || C[s] != u"[") return std::nullopt;
    int depth = 0;
    std::size_t i = s, b = 0;
    bool closed = false;
    while (i < n()) {
      if (C[i] == u"\\") { i += 2; continue; }
      if (C[i] == u"[") ++depth;
      else if (C[i] == u"]") { if (depth == 1) { b = i; closed = true; break; } --depth; }
      ++i;
    }
    if (!closed || b + 1 >= n() || C[b + 1] != u"(") return std::nullopt;
    depth = 0;
    std::size_t j = b + 1;
    closed = false;
    while (j < n()) {
      if (C[j] == u"\\") { j += 2; continue; }
      if (C[j] == u"(") ++depth;
      else if (C[j] == u")") { if (depth == 1) { closed = true; break; } --depth; }
      ++j;
    }
    if (!closed) return std::nullopt;
    return Parts{join(s + 1, b), ExportInlineParser::destination(join(b + 2, j)), j + 1};
  }

  ExportRuns run(ExportRun base) const {
    ExportRuns result;
    std::u16string pending;
    auto flush = [&] {
      if (pending.empty()) return;
      ExportRun r = base;
      r.text = pending;
      result.push_back(r);
      pending.clear();
    };
    auto sub = [&](std::size_t a, std::size_t b, const ExportRun& inner) {
      Chars inside(C.begin() + static_cast<long>(a), C.begin() + static_cast<long>(b));
      auto runs = Parser{inside, math}.run(inner);
      result.insert(result.end(), runs.begin(), runs.end());
    };
    std::size_t i = 0;
    static const std::u16string escapable = u"\\`*_{}[]()#+-.!|~=<>$";
    while (i < n()) {
      const auto& c = C[i];
      if (c == u"\uE000") {
        std::size_t j = i + 1;
        while (j < n() && C[j] != u"\uE001") ++j;
        if (j < n()) {
          std::u16string digits = join(i + 1, j);
          std::string ascii = Text::toUTF8(digits);
          bool ok = !ascii.empty();
          std::size_t p = (ok && (ascii[0] == '+' || ascii[0] == '-')) ? 1 : 0;
          if (p == ascii.size()) ok = false;
          for (std::size_t q = p; q < ascii.size(); ++q) ok = ok && ascii[q] >= '0' && ascii[q] <= '9';
          if (ok && ascii.size() < 18) {
            long long k = std::stoll(ascii);
            if (k >= 0 && static_cast<std::size_t>(k) < math.size()) {
              flush();
              ExportRun r = base;
              r.text = math[static_cast<std::size_t>(k)];
              r.math = r.text;
              result.push_back(r);
              i = j + 1;
              continue;
            }
          }
        }
      }
      if (c == u"\\" && i + 1 < n() && C[i + 1].size() == 1 && escapable.find(C[i + 1][0]) != std::u16string::npos) {
        pending += C[i + 1];
        i += 2;
        continue;
      }
      if (c == u"\u2028") { flush(); result.push_back(ExportRun::lineBreak); ++i; continue; }
      if (c == u"`") {
        std::size_t k = 0;
        while (i + k < n() && C[i + k] == u"`") ++k;
        if (auto j = find(std::u16string(k, u'`'), i + k)) {
          flush();
          std::u16string t = join(i + k, *j);
          while (!t.empty() && t.front() == u' ') t.erase(0, 1);
          while (!t.empty() && t.back() == u' ') t.pop_back();
          ExportRun r = base;
          r.text = t;
          r.code = true;
          result.push_back(r);
          i = *j + k;
          continue;
        }
      }
      if (c == u"!" && i + 2 <= n() && C[i + 1] == u"[") {
        if (auto parts = linkParts(i + 1)) {
          flush();
          ExportRun r = base;
          r.text = parts->label;
          result.push_back(r);
          i = parts->end;
          continue;
        }
      }
      if (c == u"[") {
        if (auto parts = linkParts(i)) {
          flush();
          ExportRun inner = base;
          inner.link = URL::parse(parts->destination);
          auto b = i + 1 + Graphemes::count(parts->label);
          sub(i + 1, b, inner);
          i = parts->end;
          continue;
        }
      }
      if (c == u"<") {
        std::size_t j = i + 1;
        while (j < n() && C[j] != u">") ++j;
        if (j < n()) {
          std::u16string t = join(i + 1, j);
          if (Graphemes::hasPrefix(t, u"http://") || Graphemes::hasPrefix(t, u"https://") ||
              Graphemes::hasPrefix(t, u"mailto:")) {
            flush();
            ExportRun r = base;
            r.text = t;
            r.link = URL::parse(t);
            result.push_back(r);
            i = j + 1;
            continue;
          }
        }
      }
      if (c == u"*" || c == u"_" || c == u"~" || c == u"=") {
        static const std::vector<std::u16string> order{u"***", u"**", u"__", u"~~", u"==", u"*", u"_"};
        bool matched = false;
        for (std::size_t d = 0; d < order.size() && !matched; ++d) {
          const auto& D = order[d];
          if (!has(D, i)) continue;
          if (D == u"_" && i > 0 && isLN(C[i - 1])) continue;
          std::size_t s = i + D.size();
          if (s >= n() || isWS(C[s])) continue;
          auto j = find(D, s);
          if (!j || *j <= s || isWS(C[*j - 1])) continue;
          flush();
          ExportRun inner = base;
          if (d == 0) inner.bold = inner.italic = true;
          else if (d <= 2) inner.bold = true;
          else if (d == 3) inner.strike = true;
          else if (d == 4) inner.highlight = true;
          else inner.italic = true;
          sub(s, *j, inner);
          i = *j + D.size();
          matched = true;
        }
        if (matched) continue;
      }
      pending += c;
      ++i;
    }
    flush();
    return result;
  }
};

inline ExportRuns parse(std::u16string_view text) {
  auto [prepared, math] = ExportInlineParser::extractingMath(text);
  auto bounds = Graphemes::boundaries(prepared);
  Chars chars;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) chars.push_back(prepared.substr(bounds[k], bounds[k + 1] - bounds[k]));
  auto runs = Parser{chars, math}.run(ExportRun{});
  ExportRuns merged;
  for (auto& r : runs) {
    if (!merged.empty()) {
      auto& m = merged.back();
      if (!m.isLineBreak && !r.isLineBreak && !m.math && !r.math && m.bold == r.bold && m.italic == r.italic &&
          m.strike == r.strike && m.code == r.code && m.highlight == r.highlight && m.link == r.link) {
        m.text += r.text;
        continue;
      }
    }
    merged.push_back(r);
  }
  return merged;
}

}  // namespace InlineReferenceParser
