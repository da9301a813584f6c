#include "html/HTMLEscaping.hpp"

#include <array>
#include <cstdint>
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
