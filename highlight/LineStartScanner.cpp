#include "highlight/LineStartScanner.hpp"

#include <functional>

#include "highlight/EngineClasses.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

using EngineClasses::skipSpaces;

namespace {

constexpr std::size_t none = TextRange::notFound;

bool isIdentifierStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isIdentifier(char16_t c) { return isIdentifierStart(c) || (c >= u'0' && c <= u'9'); }

// The end of "\s*" from a line start. Line starts inside one run of white space share it.
class SpaceEnd {
 public:
  explicit SpaceEnd(std::u16string_view code) : code_(code) {}
  std::size_t from(std::size_t lineStart) {
    if (lineStart < runStart_ || lineStart > runEnd_) {
      runStart_ = lineStart;
      runEnd_ = skipSpaces(code_, lineStart);
    }
    return runEnd_;
  }

 private:
  std::u16string_view code_;
  std::size_t runStart_ = 1;
  std::size_t runEnd_ = 0;
};

// Visits, in order, the line starts at which the engine tries a match; after a match the search
// resumes at its end. `matchAt` returns the end of the match at a line start, or none.
void forEachLineStart(std::u16string_view code, const std::function<std::size_t(std::size_t)>& matchAt) {
  EngineClasses::LineStarts starts(code);
  std::size_t from = 0;
  while (true) {
    std::size_t lineStart = starts.next(from);
    if (lineStart >= code.size()) break;
    std::size_t end = matchAt(lineStart);
    from = end == none ? lineStart + 1 : end;
  }
}

// Where "[^{}\n]*?(?=\s*\{)" ends when its lazy run starts at x: the first position at which
// white space and then "{" follow, before any "{", "}" or line feed is consumed. The search
// is the same from every position it passed, so a later search that starts within the last
// one's reach gets the last result.
class SelectorEnd {
 public:
  explicit SelectorEnd(std::u16string_view code) : code_(code) {}

  std::size_t from(std::size_t x) {
    if (x >= lastStart_ && x <= lastReach_) return lastResult_;
    lastStart_ = x;
    lastResult_ = search(x);
    return lastResult_;
  }

 private:
  std::size_t search(std::size_t y) {
    const std::size_t n = code_.size();
    while (y < n) {
      char16_t c = code_[y];
      if (c == u'{') return found(y);
      auto scalar = Text::scalarAt(code_, y);
      if (EngineClasses::isSpace(scalar.value)) {
        std::size_t next = skipSpaces(code_, y);
        if (next < n && code_[next] == u'{') return found(y);
        for (std::size_t k = y; k < next; ++k)
          if (code_[k] == u'\n') return failed(k);
        y = next;
        continue;
      }
      if (c == u'}') return failed(y);
      y += scalar.length;
    }
    return failed(n);
  }
  std::size_t found(std::size_t y) {
    lastReach_ = y;
    return y;
  }
  std::size_t failed(std::size_t y) {
    lastReach_ = y;
    return none;
  }

  std::u16string_view code_;
  std::size_t lastStart_ = 1;
  std::size_t lastReach_ = 0;
  std::size_t lastResult_ = none;
};

}  // namespace

namespace LineStartScanner {

std::vector<TextRange> directives(std::u16string_view code) {
  // Only a line start from which white space leads to a "#" can match, so the search goes from
  // one "#" to the next and looks back over the white space before it for the first line start.
  std::vector<TextRange> result;
  std::size_t from = 0;
  while (true) {
    std::size_t hash = UnitSearch::find(code, from, u'#');
    if (hash == std::u16string_view::npos) break;
    from = hash + 1;
    if (hash + 1 >= code.size() || !isIdentifierStart(code[hash + 1])) continue;
    std::size_t spaceStart = hash;
    while (spaceStart > 0 && EngineClasses::isSpace(code[spaceStart - 1])) --spaceStart;
    std::size_t lineStart = std::max(spaceStart, result.empty() ? 0 : result.back().end());
    while (lineStart < hash && !EngineClasses::isLineStart(code, lineStart)) ++lineStart;
    if (!EngineClasses::isLineStart(code, lineStart)) continue;
    std::size_t end = hash + 2;
    while (end < code.size() && isIdentifier(code[end])) ++end;
    result.push_back({lineStart, end - lineStart});
    from = end;
  }
  return result;
}

std::vector<TextRange> cssSelectors(std::u16string_view code) {
  std::vector<TextRange> result;
  SpaceEnd spaces(code);
  SelectorEnd selectorEnd(code);
  std::size_t braceAt = none;      // the last brace looked back from
  std::size_t beforeBrace = none;  // the last position before it that is not a line feed
  forEachLineStart(code, [&](std::size_t lineStart) {
    std::size_t first = spaces.from(lineStart);
    if (first >= code.size()) return none;
    char16_t c = code[first];
    std::size_t groupStart = none;
    std::size_t end = none;
    if (c == u'{') {
      // The group cannot start at the brace; giving back white space, it starts at the last
      // space before it that is not a line feed, and the lookahead holds right after that.
      // Every line start in the white space looks back from the same brace.
      if (braceAt != first) {
        braceAt = first;
        beforeBrace = none;
        for (std::size_t r = first; r > 0 && beforeBrace == none;)
          if (code[--r] != u'\n') beforeBrace = r;
      }
      if (beforeBrace == none || beforeBrace < lineStart) return none;
      groupStart = beforeBrace;
      end = groupStart + 1;
    } else if (c != u'}') {
      end = selectorEnd.from(first + Text::scalarAt(code, first).length);
      if (end == none) return none;
      // "@" cannot start the group, but the space before it can.
      if (c != u'@')
        groupStart = first;
      else if (first > lineStart && code[first - 1] != u'\n')
        groupStart = first - 1;
      else
        return none;
    } else {
      return none;
    }
    result.push_back({groupStart, end - groupStart});
    return end;
  });
  return result;
}

std::vector<TextRange> cssProperties(std::u16string_view code) {
  std::vector<TextRange> result;
  SpaceEnd spaces(code);
  auto isNameStart = [](char16_t c) { return isIdentifierStart(c) || c == u'-'; };
  auto isName = [](char16_t c) { return isIdentifier(c) || c == u'-'; };
  // Line starts in one run of white space lead to the same name; it is read once.
  std::size_t nameAt = none;
  std::size_t nameEnd = none;
  forEachLineStart(code, [&](std::size_t lineStart) {
    std::size_t first = spaces.from(lineStart);
    if (first >= code.size() || !isNameStart(code[first])) return none;
    if (nameAt != first) {
      nameAt = first;
      nameEnd = first + 1;
      while (nameEnd < code.size() && isName(code[nameEnd])) ++nameEnd;
      std::size_t colon = skipSpaces(code, nameEnd);
      if (colon >= code.size() || code[colon] != u':') nameEnd = none;
    }
    if (nameEnd == none) return none;
    result.push_back({first, nameEnd - first});
    return nameEnd;
  });
  return result;
}

}  // namespace LineStartScanner
