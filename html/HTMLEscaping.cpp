#include "html/HTMLEscaping.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/Text.hpp"
#include "platform/UnitSearch.hpp"

namespace HTMLEscaping {
namespace {

// The five characters to replace are ASCII, so testing code units is testing scalars: a
// surrogate never equals one of them, and a following combining mark does not shield one. All
// five are below 64.
constexpr std::array<std::u16string_view, 64> replacements = [] {
  std::array<std::u16string_view, 64> table{};
  table[u'&'] = u"&amp;";
  table[u'<'] = u"&lt;";
  table[u'>'] = u"&gt;";
  table[u'"'] = u"&quot;";
  table[u'\''] = u"&#39;";
  return table;
}();

// The same characters as the bits of one word, so a single unit is tested without a table load.
constexpr std::uint64_t specialBits = [] {
  std::uint64_t bits = 0;
  for (std::size_t c = 0; c < replacements.size(); ++c)
    if (!replacements[c].empty()) bits |= std::uint64_t{1} << c;
  return bits;
}();

constexpr bool isSpecial(char16_t c) { return c < 64 && ((specialBits >> c) & 1) != 0; }

}  // namespace

void append(std::u16string& out, std::u16string_view text) {
  std::size_t runStart = 0;
  for (std::size_t i; (i = UnitSearch::find<u'&', u'<', u'>', u'"', u'\''>(text, runStart)) < text.size();) {
    out.append(text.data() + runStart, i - runStart);
    out.append(replacements[text[i]]);
    runStart = i + 1;
  }
  out.append(text.data() + runStart, text.size() - runStart);
}

char16_t* written(char16_t* to, std::u16string_view text, const char16_t* readable) {
  const char16_t* from = text.data();
  const char16_t* const end = from + text.size();
  while (from != end) {
    if (readable - from < static_cast<std::ptrdiff_t>(UnitSearch::blockSize)) {
      for (; from != end; ++from) {
        if (isSpecial(*from)) {
          for (char16_t unit : replacements[*from]) *to++ = unit;
        } else {
          *to++ = *from;
        }
      }
      break;
    }
    UnitSearch::Block block = UnitSearch::load(from);
    std::memcpy(to, &block, sizeof block);
    UnitSearch::Block mask = UnitSearch::matches<u'&', u'<', u'>', u'"', u'\''>(block);
    std::size_t clean = UnitSearch::any(mask) ? UnitSearch::first(mask) : UnitSearch::blockSize;
    auto left = static_cast<std::size_t>(end - from);
    if (clean >= left) return to + left;
    to += clean;
    from += clean;
    if (clean < UnitSearch::blockSize) {
      for (char16_t unit : replacements[*from++]) *to++ = unit;
    }
  }
  return to;
}

void append(StagedPage& page, std::u16string_view text, const char16_t* readable) {
  constexpr std::size_t chunk = (StagedPage::capacity - UnitSearch::blockSize) / widest;
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    std::u16string_view piece = text.substr(at, chunk);
    page.commit(written(page.room(piece.size() * widest + UnitSearch::blockSize), piece, readable));
  }
}

void appendCharacter(std::u16string& out, char16_t c) {
  if (isSpecial(c)) {
    out += replacements[c];
  } else {
    out += c;
  }
}

void appendPlain(std::u16string& out, std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) {
    out += Text::fromUTF8(utf8);
    return;
  }
  out.append(utf8.begin(), utf8.end());
}

}  // namespace HTMLEscaping
