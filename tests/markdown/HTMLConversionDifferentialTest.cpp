// The line conversion and the footnote references against the same patterns run by the engine
// over the whole text, on random strings of the pieces that matter: the windows that keep the
// engine linear must change no output.
#include <gtest/gtest.h>

#include <random>

#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/ExtensionResolution.hpp"
#include "platform/Text.hpp"

namespace {

using ExportMarkdownParser::replacingMatches;
using Groups = std::vector<std::u16string_view>;

// The conversion steps as the plain engine runs them, one whole-text pass each, and the entities
// replaced one after another.
std::u16string referenceSegment(std::u16string_view segment) {
  std::u16string text = replacingMatches(u"<(sub|sup)>([^<]*)</\\1>", segment, [](const Groups& g) {
    bool sup = Text::lowercased(g[1]) == u"sup";
    auto m = sup ? ExportMarkdownParser::mapped(g[2], u"0123456789+-=()n", u"⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁼⁽⁾ⁿ")
                 : ExportMarkdownParser::mapped(g[2], u"0123456789+-=()", u"₀₁₂₃₄₅₆₇₈₉₊₋₌₍₎");
    return m ? *m : std::u16string(g[2]);
  });
  text = replacingMatches(u"<summary>(.*?)</summary>", text,
                          [](const Groups& g) { return u"**" + std::u16string(Text::trimmed(g[1])) + u"**"; });
  text = replacingMatches(u"<img\\s[^>]*>", text, [](const Groups& g) -> std::u16string {
    std::u16string source, alt;
    bool hasSource = false;
    replacingMatches(u"\\bsrc\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')", g[0], [&](const Groups& s) {
      if (!hasSource) source = std::u16string(s[1].empty() ? s[2] : s[1]);
      hasSource = true;
      return u"";
    });
    if (!hasSource) return {};
    bool hasAlt = false;
    replacingMatches(u"\\balt\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')", g[0], [&](const Groups& s) {
      if (!hasAlt) alt = std::u16string(s[1].empty() ? s[2] : s[1]);
      hasAlt = true;
      return u"";
    });
    return u"![" + alt + u"](" + source + u")";
  });
  text = replacingMatches(u"<br\\s*/?>", text, [](const Groups&) { return u"\u2028"; });
  text = replacingMatches(u"</?([a-zA-Z][a-zA-Z0-9]*)(\\s[^<>]*)?/?>", text, [](const Groups& g) {
    auto name = Text::lowercased(g[1]);
    if (name == u"sub" || name == u"sup" || name == u"summary" || name == u"a") return std::u16string();
    if (name == u"b") return std::u16string(u"**");
    if (name == u"kbd") return std::u16string(u"`");
    return std::u16string(g[0]);
  });
  for (auto [entity, character] : {std::pair<std::u16string_view, std::u16string_view>{u"&lt;", u"<"}, {u"&gt;", u">"},
                                   {u"&quot;", u"\""}, {u"&#39;", u"'"}, {u"&apos;", u"'"}, {u"&nbsp;", u"\u00A0"},
                                   {u"&amp;", u"&"}})
    text = Text::replacingOccurrences(text, entity, character);
  return text;
}

std::u16string reference(std::u16string_view line) {
  if (line.find_first_of(u"<&") == std::u16string_view::npos) return std::u16string(line);
  std::u16string out;
  std::size_t start = 0;
  for (std::size_t index = 0;; ++index) {
    std::size_t tick = line.find(u'`', start);
    auto segment = line.substr(start, tick == std::u16string_view::npos ? tick : tick - start);
    out += index % 2 == 0 ? referenceSegment(segment) : std::u16string(segment);
    if (tick == std::u16string_view::npos) break;
    out += u'`';
    start = tick + 1;
  }
  return out;
}

std::u16string randomLine(std::mt19937& random, const std::vector<std::u16string>& pieces, std::size_t length) {
  std::u16string text;
  for (std::size_t k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
  return text;
}

// Random lines of the given pieces, converted both ways.
void expectSameAsThePlainEngine(const std::vector<std::u16string>& pieces, unsigned seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < 20000; ++round) {
    std::u16string line = randomLine(random, pieces, 1 + random() % 12);
    ASSERT_EQ(Text::toUTF8(ExportMarkdownParser::convertingHTML(line)), Text::toUTF8(reference(line)))
        << Text::toUTF8(line);
  }
}

TEST(HTMLConversionDifferential, WindowsMatchThePlainEngine) {
  expectSameAsThePlainEngine({u"<summary>", u"</summary>", u"</SUMMARY>", u"<img ", u"<img\t", u"src='a'", u"alt=\"b\"",
                              u">", u"<", u"<sup>", u"</sup>", u"<sub>", u"</sub>", u"<br>", u"<br/>", u"2", u" ",
                              u"\u2028", u"\u000B", u"`", u"\"", u"'"},
                             11);
}

// The cheap tests that choose where the engine runs must let through every place the engine's
// case folding matches: "ſ" is an "s", the Kelvin sign a "k", and "ﬁ" is "fi" to the engine.
TEST(HTMLConversionDifferential, CaseFoldingAndLineTerminatorsMatchThePlainEngine) {
  expectSameAsThePlainEngine({u"<ſub>", u"</ſub>", u"<SUP>", u"</sUp>", u"<ſummary>", u"</ſUMMARY>", u"<\u212Abd>",
                              u"</\u212ABD>", u"<b>", u"<ſ>", u"<a\u00A0x>", u"<a/>", u"<IMG\u2028", u"<br \u3000/>",
                              u"<ﬁgcaption>", u"<", u"/", u">", u"ſ", u"x", u"2", u"\u0085", u"\u000C", u"\r", u"\u2029",
                              u"`"},
                             13);
}

// The shapes the hand-written tag tests decide without the engine: names cut short by what
// follows, attributes ending in "/", white space inside a line break, closers of the other kind,
// image attributes after a word character, spaced around "=", unquoted or unclosed.
TEST(HTMLConversionDifferential, TagShapesMatchThePlainEngine) {
  expectSameAsThePlainEngine({u"<b", u"<a", u"</a", u"<x1", u"<kbd", u" ", u"\t", u"\n", u"x=1", u"/", u">", u"<",
                              u"/>", u"<br", u"<BR", u"<sub>", u"</SUB>", u"<Sup>", u"</sub>", u"é", u"\u00A0", u"1",
                              u"`"},
                             15);
  expectSameAsThePlainEngine({u"<img ", u"<IMG\t", u"<img", u"SRC = \"x\"", u"src='y'", u"xsrc='z'", u"_alt=\"w\"",
                              u"alt='v'", u"src=", u"alt", u"=", u"\"", u"'", u" ", u">", u"/>", u"é", u"ſrc='u'"},
                             16);
}

// Entities after the tags, "&amp;" last; a tag step can join or split them.
TEST(HTMLConversionDifferential, EntitiesMatchReplacingOneAfterAnother) {
  expectSameAsThePlainEngine({u"&", u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&#39;", u"&apos;", u"&nbsp;", u"amp;",
                              u"lt;", u";", u"<sub>", u"</sub>", u"<b>", u"<a>", u"`", u"x", u"2"},
                             14);
}

TEST(HTMLConversionDifferential, FootnoteReferencesMatchThePlainEngine) {
  const std::vector<std::u16string> pieces{u"[^", u"[", u"^", u"]", u"a", u"b", u" ", u"\u00A0", u"\n", u"é"};
  const std::vector<ExportMarkdownParser::FootnoteDefinition> definitions{{u"a", u"A"}, {u"b", u"B"}, {u"^a", u"C"}};
  std::mt19937 random(12);
  for (int round = 0; round < 20000; ++round) {
    std::u16string body = randomLine(random, pieces, 1 + random() % 14);
    std::vector<std::u16string> order;
    std::u16string expected = replacingMatches(u"\\[\\^([^\\]\\s]+)\\]", body, [&](const Groups& g) {
      std::u16string id(g[1]);
      bool defined = false;
      for (const auto& d : definitions) defined = defined || d.id == id;
      if (!defined) return std::u16string(g[0]);
      std::size_t number = std::find(order.begin(), order.end(), id) - order.begin();
      if (number == order.size()) order.push_back(id);
      return ExportMarkdownParser::footnoteMarker(static_cast<std::int64_t>(number) + 1);
    });
    auto actual = ExportMarkdownParser::resolvingFootnotes(body, definitions);
    ASSERT_EQ(Text::toUTF8(actual.substr(0, expected.size())), Text::toUTF8(expected)) << Text::toUTF8(body);
    ASSERT_EQ(actual.size() == expected.size(), order.empty()) << Text::toUTF8(body);
  }
}

// Past ten thousand notes a marker can be longer than a one-character reference, so rewriting in
// place must move what follows to a buffer of its own.
TEST(HTMLConversionDifferential, FootnoteMarkersLongerThanTheirReferences) {
  std::vector<ExportMarkdownParser::FootnoteDefinition> definitions;
  std::u16string body;
  for (char16_t id = u'\u4E00'; id < u'\u4E00' + 12000; ++id) {
    definitions.push_back({std::u16string(1, id), u"n"});
    body += u"[^" + std::u16string(1, id) + u"]";
    if (id % 7 == 0) body += u"[^none] ";
  }
  std::u16string expected = replacingMatches(u"\\[\\^([^\\]\\s]+)\\]", body, [](const Groups& g) {
    if (g[1] == u"none") return std::u16string(g[0]);
    return ExportMarkdownParser::footnoteMarker(g[1][0] - u'\u4E00' + 1);
  });
  auto actual = ExportMarkdownParser::resolvingFootnotes(body, definitions);
  ASSERT_EQ(actual.substr(0, expected.size()), expected);
  EXPECT_TRUE(actual.substr(expected.size()).starts_with(u"\n\n---\n\n1. n\n2. n"));
}

}  // namespace
