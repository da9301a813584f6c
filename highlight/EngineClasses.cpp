#include "highlight/EngineClasses.hpp"

#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <array>

#include "platform/Text.hpp"

namespace {

const icu::UnicodeSet& wordSet() {
  // The same set the engine builds for \w; built once and never freed, like the engine's own.
  static const icu::UnicodeSet* set = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto* result = new icu::UnicodeSet(icu::UnicodeString(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]"),
                                       status);
    result->freeze();
    return result;
  }();
  return *set;
}

}  // namespace

namespace EngineClasses {

bool isWordCharacter(char32_t c) {
  if (c < 128) return asciiWordUnits[c];
  return wordSet().contains(static_cast<UChar32>(c));
}

bool isSpace(char32_t c) {
  if (c < 128) return c == u' ' || (c >= u'\t' && c <= u'\r');
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool isTransparent(char32_t c) {
  if (c < 128) return false;
  auto code = static_cast<UChar32>(c);
  return u_hasBinaryProperty(code, UCHAR_GRAPHEME_EXTEND) || u_charType(code) == U_FORMAT_CHAR;
}

bool isWordBoundary(std::u16string_view text, std::size_t position) {
  // Between two ASCII characters neither is a surrogate half nor passed over.
  if (position > 0 && position < text.size() && text[position] < 128 && text[position - 1] < 128)
    return asciiWordUnits[text[position]] != asciiWordUnits[text[position - 1]];
  bool currentIsWord = false;
  if (position < text.size()) {
    char32_t c = Text::scalarAt(text, position).value;
    if (isTransparent(c)) return false;
    currentIsWord = isWordCharacter(c);
  }
  bool previousIsWord = false;
  for (std::size_t i = position; i > 0;) {
    auto previous = Text::scalarBefore(text, i);
    i -= previous.length;
    if (!isTransparent(previous.value)) {
      previousIsWord = isWordCharacter(previous.value);
      break;
    }
  }
  return currentIsWord != previousIsWord;
}

std::size_t skipSpacesFrom(std::u16string_view text, std::size_t position) {
  while (position < text.size()) {
    if (text[position] < 128) {
      if (!isSpace(text[position])) break;
      ++position;
      continue;
    }
    auto scalar = Text::scalarAt(text, position);
    if (!isSpace(scalar.value)) break;
    position += scalar.length;
  }
  return position;
}

}  // namespace EngineClasses
