#include "highlight/NumberScanner.hpp"

#include <unicode/uchar.h>

#include "highlight/EngineClasses.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace {

constexpr std::size_t none = std::u16string_view::npos;

bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool isBinaryDigit(char16_t c) { return c == u'0' || c == u'1'; }

// The length of the decimal digit (\d, any script) at i, or 0 when there is none.
std::size_t digitAt(std::u16string_view code, std::size_t i) {
  char16_t u = code[i];
  if (u < 128) return u >= u'0' && u <= u'9' ? 1 : 0;
  auto scalar = Text::scalarAt(code, i);
  return u_charType(static_cast<UChar32>(scalar.value)) == U_DECIMAL_DIGIT_NUMBER ? scalar.length : 0;
}

std::size_t skipDigits(std::u16string_view code, std::size_t i) {
  while (i < code.size()) {
    std::size_t length = digitAt(code, i);
    if (length == 0) break;
    i += length;
  }
  return i;
}

template <typename IsDigit>
std::size_t skipASCII(std::u16string_view code, std::size_t i, IsDigit isDigit) {
  while (i < code.size() && isDigit(code[i])) ++i;
  return i;
}

// "0x" or "0b" and its digits, ending at a boundary; none otherwise. The digit run is taken
// whole: a shorter one would end between two word characters, where no boundary is.
template <typename IsDigit>
std::size_t prefixedEnd(std::u16string_view code, std::size_t start, char16_t letter, IsDigit isDigit) {
  if (start + 2 >= code.size() || code[start] != u'0' || code[start + 1] != letter || !isDigit(code[start + 2]))
    return none;
  std::size_t end = skipASCII(code, start + 2, isDigit);
  return EngineClasses::isWordBoundary(code, end) ? end : none;
}

// Digits with an optional fraction, ending at a boundary; without the fraction when only that
// ends at one ("." is no word character, so the whole numbers always do unless a word follows).
std::size_t decimalEnd(std::u16string_view code, std::size_t start) {
  std::size_t whole = skipDigits(code, start);
  if (whole + 1 < code.size() && code[whole] == u'.' && digitAt(code, whole + 1) > 0) {
    std::size_t fraction = skipDigits(code, whole + 1);
    if (EngineClasses::isWordBoundary(code, fraction)) return fraction;
  }
  return EngineClasses::isWordBoundary(code, whole) ? whole : none;
}

// The first position from `from` on that holds an ASCII digit or a unit outside ASCII (where
// a digit of another script may start), or the code's size; most of the code is passed over
// eight units at a time.
std::size_t nextDigitCandidate(std::u16string_view code, std::size_t from) {
  using namespace UnitSearch;
  std::size_t i = from;
  for (; i + blockSize <= code.size(); i += blockSize) {
    Block block = load(code.data() + i);
    auto hits = reinterpret_cast<Block>(((block - splat(u'0')) < splat(10)) | (block > splat(0x7F)));
    if (any(hits)) return i + first(hits);
  }
  while (i < code.size() && code[i] < 128 && (code[i] < u'0' || code[i] > u'9')) ++i;
  return i;
}

// The end of the number that starts at `start` (a digit at a boundary), or none.
std::size_t numberEnd(std::u16string_view code, std::size_t start) {
  if (std::size_t end = prefixedEnd(code, start, u'x', isHexDigit); end != none) return end;
  if (std::size_t end = prefixedEnd(code, start, u'b', isBinaryDigit); end != none) return end;
  return decimalEnd(code, start);
}

// The units in the pattern's order: the first that follows the number is taken.
constexpr std::u16string_view cssUnits[] = {u"%",    u"px",   u"rem", u"em", u"vh", u"vw",
                                            u"vmin", u"vmax", u"s",   u"ms", u"deg"};

// Whether the code point before `i` is neither a word character nor "-".
bool mayStartCSSNumber(std::u16string_view code, std::size_t i) {
  if (i == 0) return true;
  char32_t previous = Text::scalarBefore(code, i).value;
  return previous != U'-' && !EngineClasses::isWordCharacter(previous);
}

}  // namespace

namespace NumberScanner {

std::vector<TextRange> cssNumbers(std::u16string_view code) {
  std::vector<TextRange> result;
  for (std::size_t i = nextDigitCandidate(code, 0); i < code.size(); i = nextDigitCandidate(code, i)) {
    std::size_t length = digitAt(code, i);
    if (length == 0 || !mayStartCSSNumber(code, i)) {
      i += length == 0 ? 1 : length;
      continue;
    }
    std::size_t end = skipDigits(code, i);
    if (end + 1 < code.size() && code[end] == u'.' && digitAt(code, end + 1) > 0) end = skipDigits(code, end + 1);
    for (auto unit : cssUnits) {
      if (code.substr(end, unit.size()) != unit) continue;
      end += unit.size();
      break;
    }
    result.push_back({i, end - i});
    i = end;
  }
  return result;
}

std::vector<TextRange> numbers(std::u16string_view code) {
  std::vector<TextRange> result;
  for (std::size_t i = nextDigitCandidate(code, 0); i < code.size(); i = nextDigitCandidate(code, i)) {
    std::size_t length = digitAt(code, i);
    if (length == 0) {
      ++i;
      continue;
    }
    std::size_t end = EngineClasses::isWordBoundary(code, i) ? numberEnd(code, i) : none;
    if (end == none) {
      i += length;
      continue;
    }
    result.push_back({i, end - i});
    i = end;
  }
  return result;
}

}  // namespace NumberScanner
