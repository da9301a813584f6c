/*
 * Holds the keyword lists and turns them into KeywordSets and engine patterns. A language's words
 * are its own list, plus C's for C++ or JavaScript's for TypeScript, plus the common list, sorted
 * and deduplicated by build. keywords builds each listed language's set at most once, under a
 * lock, and caches it; languages without a list share one set built from the common words alone.
 * pattern joins a set's words into one word-bounded alternation.
 */
#include "highlight/KeywordTables.hpp"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/Text.hpp"

namespace {

using Words = std::vector<const char*>;

// Part of every language's keywords, whether it has a list of its own or not.
const Words commonKeywords = {
    "as",    "async",    "await",  "break",     "case",    "catch",   "class",     "const",    "continue", "default",
    "defer", "do",       "else",   "enum",      "export",  "extends", "false",     "finally",  "for",      "from",
    "func",  "function", "guard",  "if",        "import",  "in",      "interface", "is",       "let",      "match",
    "mut",   "new",      "nil",    "null",      "package", "private", "protected", "protocol", "public",   "return",
    "self",  "static",   "struct", "super",     "switch",  "this",    "throw",     "throws",   "trait",    "true",
    "try",   "type",     "typeof", "undefined", "var",     "void",    "while",     "with",     "yield"};

const std::map<std::u16string_view, Words>& languageKeywords() {
  // A function-local static, so the table is built on first call; its keys are literals, so the
  // string views stay valid for the program's life.
  static const std::map<std::u16string_view, Words> table = {
      {u"c",
       {"auto", "char", "double", "extern", "float", "int", "long", "register", "short", "signed", "sizeof", "typedef",
        "union", "unsigned", "volatile"}},
      {u"cpp",
       {"alignas", "alignof", "bool", "constexpr", "decltype", "delete", "explicit", "friend", "namespace", "noexcept",
        "nullptr", "operator", "template", "typename", "using", "virtual"}},
      {u"csharp",
       {"abstract", "base", "bool", "decimal", "delegate", "event", "implicit", "internal", "object", "out", "override",
        "params", "readonly", "ref", "sealed", "string"}},
      {u"go", {"chan", "fallthrough", "go", "map", "range", "select"}},
      {u"java",
       {"abstract", "boolean", "byte", "final", "implements", "instanceof", "native", "synchronized", "transient"}},
      {u"javascript", {"debugger", "delete", "get", "instanceof", "set"}},
      {u"kotlin",
       {"actual", "companion", "crossinline", "data", "expect", "infix", "inline", "lateinit", "object", "reified",
        "suspend"}},
      {u"python",
       {"and", "assert", "def", "del", "elif", "except", "global", "lambda", "nonlocal", "not", "or", "pass", "raise"}},
      {u"ruby",
       {"alias", "begin", "defined", "elsif", "end", "ensure", "module", "redo", "rescue", "retry", "unless", "until"}},
      {u"rust", {"crate", "dyn", "impl", "loop", "macro_rules", "mod", "move", "pub", "ref", "unsafe", "use", "where"}},
      {u"swift",
       {"actor", "associatedtype", "convenience", "didSet", "extension", "fileprivate", "indirect", "inout", "internal",
        "nonisolated", "open", "some", "subscript", "where", "willSet"}},
      {u"typescript", {"abstract", "declare", "implements", "keyof", "namespace", "readonly", "satisfies", "unknown"}},
  };
  return table;
}

// A language missing from the table adds nothing.
void add(std::vector<std::u16string>& into, std::u16string_view language) {
  const auto& table = languageKeywords();
  if (auto found = table.find(language); found != table.end())
    for (const char* word : found->second) into.push_back(Text::fromUTF8(word));
}

std::vector<std::u16string> build(std::u16string_view language) {
  std::vector<std::u16string> words;
  add(words, language);
  // Inheritance goes one level only: C++ gets C's words, TypeScript gets JavaScript's, and no
  // other list inherits.
  if (language == u"cpp") add(words, u"c");
  if (language == u"typescript") add(words, u"javascript");
  for (const char* word : commonKeywords) words.push_back(Text::fromUTF8(word));
  // Unique after the sort drops any word that two merged lists share; KeywordSet needs the words
  // sorted ascending.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

}  // namespace

namespace KeywordTables {

const KeywordSet& keywords(std::u16string_view language) {
  // Each list is built on first use, once: a preview builds only those of the languages it shows.
  // Every language without a list of its own shares the common one.
  static const KeywordSet common(build(u""));
  const auto& table = languageKeywords();
  auto found = table.find(language);
  // A language without its own list, the empty name included, gets the common set, which is what
  // build would give for it since add finds nothing.
  if (found == table.end()) return common;
  // Entries of a map stay in place, so a list handed out stays valid while others are added.
  static std::mutex lock;
  // Keyed by the table's own key views, which stay valid; the lock covers both lookup and insert,
  // so no two callers build the same language or read the map mid-insert.
  static std::map<std::u16string_view, KeywordSet> built;
  std::lock_guard guard(lock);
  auto entry = built.find(found->first);
  // Only on a miss is the set built and inserted; every later call finds it.
  if (entry == built.end()) entry = built.try_emplace(found->first, build(found->first)).first;
  return entry->second;
}

std::u16string pattern(std::u16string_view language) {
  // No listed word holds a pattern metacharacter, so the words go in as they are.
  std::u16string result = u"\\b(?:";
  bool first = true;
  // The words come sorted, so the alternation is ascending; for a language without a list it
  // begins "\b(?:as|async|await".
  for (const auto& word : keywords(language).words()) {
    if (!first) result += u'|';
    result += word;
    first = false;
  }
  return result + u")\\b";
}

}  // namespace KeywordTables
