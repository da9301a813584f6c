#include "highlight/StringScanner.hpp"

#include "platform/UnitSearch.hpp"

namespace {

constexpr std::size_t none = TextRange::notFound;

// The closing quote of a literal whose body starts at `from`: a backslash takes the next
// unit with it. Once a search for a quote fails, every later search for it fails too: a later
// opening quote was escaped in the failed scan, so the two scans agree from there on.
class CloserSearch {
 public:
  std::size_t find(std::u16string_view code, std::size_t from, char16_t quote) {
    bool& failed = failed_[slot(quote)];
    if (failed) return none;
    for (std::size_t j = UnitSearch::findAny<2>(code, from, {u'\\', quote}); j != none;
         j = UnitSearch::findAny<2>(code, j + 2, {u'\\', quote})) {
      // A backslash takes the unit after it (a surrogate's second half can never be a quote).
      if (code[j] == quote) return j;
    }
    failed = true;
    return none;
  }

 private:
  static std::size_t slot(char16_t quote) { return quote == u'"' ? 0 : quote == u'\'' ? 1 : 2; }
  bool failed_[3] = {false, false, false};
};

// The first occurrence of three `quote`s at or after `from`; failure is final likewise.
class TripleSearch {
 public:
  std::size_t find(std::u16string_view code, std::size_t from, char16_t quote) {
    bool& failed = failed_[quote == u'"' ? 0 : 1];
    if (failed) return none;
    std::u16string_view triple = quote == u'"' ? std::u16string_view(u"\"\"\"") : std::u16string_view(u"'''");
    std::size_t found = from <= code.size() ? code.find(triple, from) : none;
    if (found == std::u16string_view::npos) {
      failed = true;
      return none;
    }
    return found;
  }

 private:
  bool failed_[2] = {false, false};
};

bool isPrefixLetter(char16_t c) {
  switch (c) {
    case u'r':
    case u'u':
    case u'b':
    case u'f':
    case u'R':
    case u'U':
    case u'B':
    case u'F': return true;
    default: return false;
  }
}

bool startsTriple(std::u16string_view code, std::size_t at, char16_t quote) {
  return at + 3 <= code.size() && code[at] == quote && code[at + 1] == quote && code[at + 2] == quote;
}

}  // namespace

namespace StringScanner {

std::vector<TextRange> quotedStrings(std::u16string_view code) {
  std::vector<TextRange> result;
  CloserSearch closers;
  for (std::size_t i = UnitSearch::findAny<3>(code, 0, {u'"', u'\'', u'`'}); i != none;
       i = UnitSearch::findAny<3>(code, i + 1, {u'"', u'\'', u'`'})) {
    if (std::size_t close = closers.find(code, i + 1, code[i]); close != none) {
      result.push_back({i, close + 1 - i});
      i = close;
    }
  }
  return result;
}

std::vector<TextRange> pythonStrings(std::u16string_view code) {
  std::vector<TextRange> result;
  CloserSearch closers;
  TripleSearch triples;
  std::size_t prefixEnd = 0;  // end of the run of prefix letters that holds i, remembered
  std::size_t i = 0;
  while (i < code.size()) {
    char16_t c = code[i];
    if (!isPrefixLetter(c) && c != u'"' && c != u'\'') {
      ++i;
      continue;
    }
    if (prefixEnd <= i) {
      prefixEnd = i;
      while (prefixEnd < code.size() && isPrefixLetter(code[prefixEnd])) ++prefixEnd;
    }
    std::size_t end = none;
    for (char16_t quote : {u'"', u'\''}) {
      if (end == none && startsTriple(code, prefixEnd, quote))
        if (std::size_t close = triples.find(code, prefixEnd + 3, quote); close != none) end = close + 3;
    }
    if (end == none && (c == u'"' || c == u'\''))
      if (std::size_t close = closers.find(code, i + 1, c); close != none) end = close + 1;
    if (end == none) {
      ++i;
      continue;
    }
    result.push_back({i, end - i});
    i = end;
  }
  return result;
}

}  // namespace StringScanner
