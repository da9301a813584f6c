#include "highlight/HighlightPasses.hpp"

#include "highlight/DelimitedScanner.hpp"
#include "highlight/HighlightPatterns.hpp"
#include "highlight/IdentifierScanner.hpp"
#include "highlight/IncludeScanner.hpp"
#include "highlight/KeywordTables.hpp"
#include "highlight/LineStartScanner.hpp"
#include "highlight/NumberScanner.hpp"
#include "highlight/PatternMatches.hpp"
#include "highlight/StringScanner.hpp"

namespace {

namespace Patterns = HighlightPatterns;
using Kind = HighlightPass::Kind;
using Excluding = HighlightPass::Excluding;

template <std::vector<TextRange> (*scan)(std::u16string_view)>
std::vector<TextRange> anyLanguage(const ScannedCode& scanned) {
  return scan(scanned.code());
}

template <std::vector<TextRange> (*scan)(std::u16string_view, const std::vector<TextRange>&)>
std::vector<TextRange> wordRunsOf(const ScannedCode& scanned) {
  return scan(scanned.code(), scanned.wordRuns());
}

std::vector<TextRange> keywords(const ScannedCode& scanned) {
  return IdentifierScanner::keywords(scanned.code(), scanned.wordRuns(), KeywordTables::keywords(scanned.language()));
}

std::vector<TextRange> blockComments(std::u16string_view code) { return DelimitedScanner::matches(code, u"/*", u"*/"); }
std::vector<TextRange> markupComments(std::u16string_view code) {
  return DelimitedScanner::matches(code, u"<!--", u"-->");
}
std::vector<TextRange> lineComments(std::u16string_view code) { return DelimitedScanner::toLineEnd(code, u"//"); }
std::vector<TextRange> hashComments(std::u16string_view code) { return DelimitedScanner::toLineEnd(code, u"#"); }

constexpr std::uint32_t lines = Regex::anchorsMatchLines;
constexpr std::uint32_t dotAll = Regex::dotMatchesLineSeparators;

constexpr HighlightLanguages every{.allBut = true};
constexpr HighlightLanguages python{.names = {u"python"}};
constexpr HighlightLanguages allButPython{.names = {u"python"}, .allBut = true};
constexpr HighlightLanguages hashCommented{.names = {u"python", u"ruby", u"shell"}};
constexpr HighlightLanguages markup{.names = {u"html", u"xml"}};
constexpr HighlightLanguages slashCommented{.names = {u"python", u"ruby", u"shell", u"html", u"xml"}, .allBut = true};
constexpr HighlightLanguages cFamily{.names = {u"c", u"cpp"}};
constexpr HighlightLanguages css{.names = {u"css", u"scss", u"less"}};

constexpr auto none = Excluding::nothing;
constexpr auto xs = Excluding::strings;
constexpr auto xc = Excluding::comments;
constexpr auto xsc = Excluding::stringsAndComments;
constexpr auto keywordPattern = HighlightPass::languageKeywords;

// clang-format off
constexpr HighlightPass passes[] = {
    // kind            pattern                  options group excluding languages   scanner
    {Kind::string,     Patterns::quotedString,  dotAll, 0, none, allButPython,   &anyLanguage<StringScanner::quotedStrings>},
    {Kind::string,     Patterns::pythonString,  dotAll, 0, none, python,         &anyLanguage<StringScanner::pythonStrings>},
    {Kind::comment,    Patterns::hashComment,   lines,  0, xs,   hashCommented,  &anyLanguage<hashComments>},
    {Kind::comment,    Patterns::markupComment, dotAll, 0, xs,   markup,         &anyLanguage<markupComments>},
    {Kind::comment,    Patterns::lineComment,   lines,  0, xs,   slashCommented, &anyLanguage<lineComments>},
    {Kind::comment,    Patterns::blockComment,  dotAll, 0, xs,   slashCommented, &anyLanguage<blockComments>},
    {Kind::keyword,    keywordPattern,          0,      0, xsc,  every,          &keywords},
    {Kind::number,     Patterns::number,        0,      0, xsc,  every,          &anyLanguage<NumberScanner::numbers>},
    {Kind::type,       Patterns::type,          0,      0, xsc,  every,          &wordRunsOf<IdentifierScanner::typeNames>},
    {Kind::function,   Patterns::function,      0,      0, xsc,  every,          &wordRunsOf<IdentifierScanner::functionNames>},
    {Kind::keyword,    Patterns::directive,     0,      0, xc,   every,          &anyLanguage<LineStartScanner::directives>},
    {Kind::string,     Patterns::include,       0,      0, xc,   cFamily,        &anyLanguage<IncludeScanner::matches>},
    {Kind::annotation, Patterns::annotation,    0,      0, xsc,  every,          &anyLanguage<IdentifierScanner::annotations>},
    {Kind::function,   Patterns::cssSelector,   0,      1, xsc,  css,            &anyLanguage<LineStartScanner::cssSelectors>},
    {Kind::function,   Patterns::cssProperty,   0,      1, xsc,  css,            &anyLanguage<LineStartScanner::cssProperties>},
    {Kind::function,   Patterns::cssNumber,     0,      0, xsc,  css,            &anyLanguage<NumberScanner::cssNumbers>},
};
// clang-format on
// The planner keeps the passes that run for a language as the bits of a word.
static_assert(std::size(passes) <= 32);

}  // namespace

std::u16string HighlightPass::patternFor(std::u16string_view language) const {
  return pattern == languageKeywords ? KeywordTables::pattern(language) : std::u16string(pattern);
}

std::vector<TextRange> HighlightPass::matches(const ScannedCode& code) const {
  if (scanner) return scanner(code);
  return PatternMatches::find(patternFor(code.language()), options, code.code(), group);
}

namespace HighlightPasses {

std::span<const HighlightPass> all() { return passes; }

}  // namespace HighlightPasses
