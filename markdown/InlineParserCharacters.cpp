#include "markdown/InlineParserCharacters.hpp"

#include "platform/Graphemes.hpp"
#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace ExportInlineParser {

namespace {
bool standsAloneAt(std::u16string_view text, std::size_t i) {
  return InlineCharacters::standsAlone(text[i]) && (text[i] != u'\r' || i + 1 == text.size() || text[i + 1] != u'\n');
}

// Eight units at a time: a block below U+0300 without a CR is eight characters.
bool unitsAreCharacters(std::u16string_view text) {
  using namespace UnitSearch;
  std::size_t i = 0;
  for (; i + blockSize <= text.size(); i += blockSize) {
    Block block = load(text.data() + i);
    if (!any(reinterpret_cast<Block>((block >= splat(0x300)) | (block == splat(u'\r'))))) continue;
    for (std::size_t k = i; k < i + blockSize; ++k)
      if (!standsAloneAt(text, k)) return false;
  }
  for (; i < text.size(); ++i)
    if (!standsAloneAt(text, i)) return false;
  return true;
}
}  // namespace

InlineCharacters::InlineCharacters(std::u16string_view text) : text_(text), ascii_(unitsAreCharacters(text)) {
  if (ascii_) return;
  bounds_ = Graphemes::boundaries(text);
  keys_.reserve(bounds_.size() - 1);
  for (std::size_t i = 0; i + 1 < bounds_.size(); ++i) {
    bool single = bounds_[i + 1] - bounds_[i] == 1;
    keys_.push_back(single && text[bounds_[i]] != none ? text[bounds_[i]] : none);
  }
}

char32_t InlineCharacters::firstScalar(std::size_t i) const {
  return Text::scalarAt(text_, ascii_ ? i : bounds_[i]).value;
}

bool InlineCharacters::isWhitespace(std::size_t i) const {
  char16_t k = key(i);
  if (k < 0x80) return k == u' ' || (k >= 0x09 && k <= 0x0D);
  return Text::hasWhiteSpaceProperty(firstScalar(i));
}

bool InlineCharacters::isLetterOrNumber(std::size_t i) const {
  char16_t k = key(i);
  if (k < 0x80) return (k >= u'a' && k <= u'z') || (k >= u'A' && k <= u'Z') || (k >= u'0' && k <= u'9');
  char32_t c = firstScalar(i);
  return Text::isAlphabetic(c) || Text::hasNumericType(c);
}

}  // namespace ExportInlineParser
