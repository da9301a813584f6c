#include "markdown/HTMLTagShortcuts.hpp"

#include <algorithm>

namespace HTMLTagShortcuts {
namespace {

using ExtensionResolutionMatching::literalAt;

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiAlphanumeric(char16_t c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9'); }
bool isAsciiSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

}  // namespace

Answer script(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups) {
  limit = std::min(limit, text.size());
  Answer sub = literalAt(text, start, u"<sub>", limit), sup = literalAt(text, start, u"<sup>", limit);
  if (sub == Answer::engine || sup == Answer::engine) return Answer::engine;
  if (sub == Answer::no && sup == Answer::no) return Answer::no;
  // "[^<]*" runs to the next "<", where the closing tag must stand.
  std::size_t inside = start + 5, closing = text.find(u'<', inside);
  if (closing >= limit) return Answer::no;
  Answer closes = literalAt(text, closing, sub == Answer::yes ? u"</sub>" : u"</sup>", limit);
  if (closes != Answer::yes) return closes;
  groups = {TextRange{start, closing + 6 - start}, TextRange{start + 1, 3}, TextRange{inside, closing - inside}};
  return Answer::yes;
}

Answer lineBreak(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups) {
  limit = std::min(limit, text.size());
  if (Answer opens = literalAt(text, start, u"<br", limit); opens != Answer::yes) return opens;
  std::size_t i = start + 3;
  while (i < limit && isAsciiSpace(text[i])) ++i;
  if (i < limit && text[i] >= 0x80) return Answer::engine;
  if (i < limit && text[i] == u'/') ++i;
  if (i >= limit || text[i] != u'>') return Answer::no;
  groups = {TextRange{start, i + 1 - start}, TextRange{}, TextRange{}};
  return Answer::yes;
}

Answer tag(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups) {
  limit = std::min(limit, text.size());
  if (start >= limit || text[start] != u'<') return Answer::no;
  std::size_t name = start + 1;
  if (name < limit && text[name] == u'/') ++name;
  if (name >= limit) return Answer::no;
  if (text[name] >= 0x80) return Answer::engine;
  if (!isAsciiLetter(text[name])) return Answer::no;
  // The name is as long as it can be: after a shorter one comes a letter or digit, which nothing
  // after the name can match.
  std::size_t after = name + 1;
  while (after < limit && isAsciiAlphanumeric(text[after])) ++after;
  if (after >= limit) return Answer::no;
  char16_t next = text[after];
  if (next >= 0x80) return Answer::engine;
  TextRange attributes;
  std::size_t end = after;
  if (isAsciiSpace(next)) {
    // "\s[^<>]*" runs to the next "<" or ">"; only a ">" there ends the tag ("/?" before it
    // stays in the attributes, which take all they can).
    end = after + 1;
    while (end < limit && text[end] != u'<' && text[end] != u'>') ++end;
    if (end >= limit || text[end] != u'>') return Answer::no;
    attributes = {after, end - after};
  } else if (next == u'/') {
    end = after + 1;
    if (end >= limit || text[end] != u'>') return Answer::no;
  } else if (next != u'>') {
    return Answer::no;
  }
  groups = {TextRange{start, end + 1 - start}, TextRange{name, after - name}, attributes};
  return Answer::yes;
}

Answer image(std::u16string_view text, std::size_t start, std::size_t limit, Groups& groups) {
  limit = std::min(limit, text.size());
  if (Answer opens = literalAt(text, start, u"<img", limit); opens != Answer::yes) return opens;
  std::size_t space = start + 4;
  if (space >= limit) return Answer::no;
  if (text[space] >= 0x80) return Answer::engine;
  if (!isAsciiSpace(text[space])) return Answer::no;
  std::size_t closer = text.find(u'>', space + 1);
  if (closer >= limit) return Answer::no;
  groups = {TextRange{start, closer + 1 - start}, TextRange{}, TextRange{}};
  return Answer::yes;
}

Answer quotedAttribute(std::u16string_view tag, std::u16string_view name, std::u16string_view& value) {
  for (char16_t c : tag)
    if (c >= 0x80) return Answer::engine;
  auto isWord = [](char16_t c) { return isAsciiAlphanumeric(c) || c == u'_'; };
  for (std::size_t at = 0; at < tag.size(); ++at) {
    // The name begins with a word character, so a boundary before it needs none before.
    if ((at > 0 && isWord(tag[at - 1])) || literalAt(tag, at, name) != Answer::yes) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && isAsciiSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != u'=') continue;
    ++i;
    while (i < tag.size() && isAsciiSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != u'"' && tag[i] != u'\'')) continue;
    std::size_t closing = tag.find(tag[i], i + 1);
    if (closing == std::u16string_view::npos) continue;
    value = tag.substr(i + 1, closing - i - 1);
    return Answer::yes;
  }
  return Answer::no;
}

}  // namespace HTMLTagShortcuts
