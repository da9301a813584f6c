// Generated documents of shapes that drive naive parsers, regexes and highlighters into
// quadratic time or deep recursion. Each maker returns about `size` bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace HostileShapes {

struct Shape {
  const char* name;
  std::function<std::string(std::size_t size)> make;
};

// Repeats `unit` until the text holds about `size` bytes.
inline std::string repeated(const std::string& unit, std::size_t size) {
  std::string text;
  text.reserve(size + unit.size());
  while (text.size() < size) text += unit;
  return text;
}

// `open` repeated, a middle, then `close` repeated as often: nesting of depth about size / width.
inline std::string nested(const std::string& open, const std::string& middle, const std::string& close,
                          std::size_t size) {
  std::size_t depth = size / (open.size() + close.size());
  return repeated(open, depth * open.size()) + middle + repeated(close, depth * close.size());
}

inline std::string fenced(const std::string& language, const std::string& body) {
  return "```" + language + "\n" + body + "\n```\n";
}

inline std::vector<Shape> all() {
  return {
      {"deep-emphasis", [](std::size_t n) { return nested("*a ", "a", " a*", n); }},
      {"deep-strong", [](std::size_t n) { return nested("**a ", "a", " a**", n); }},
      {"emphasis-openers", [](std::size_t n) { return repeated("**", n); }},
      {"emphasis-words", [](std::size_t n) { return repeated("*a ", n); }},
      {"emphasis-closers", [](std::size_t n) { return repeated("a* ", n); }},
      {"underscore-runs", [](std::size_t n) { return repeated("_a_b ", n); }},
      {"mixed-delimiters", [](std::size_t n) { return repeated("~~==*_", n); }},
      {"open-brackets", [](std::size_t n) { return repeated("[", n); }},
      {"close-brackets", [](std::size_t n) { return repeated("]", n); }},
      {"nested-brackets", [](std::size_t n) { return nested("[", "a", "]", n); }},
      {"nested-links", [](std::size_t n) { return nested("[", "a", "](b)", n); }},
      {"open-parentheses", [](std::size_t n) { return "[a](" + repeated("(", n); }},
      {"image-openers", [](std::size_t n) { return repeated("![[]()", n); }},
      {"deep-quote-line", [](std::size_t n) { return repeated(">", n) + " a\n"; }},
      {"deep-quote-lines", [](std::size_t n) {
         std::string text;
         for (std::size_t depth = 1; text.size() < n; ++depth) text += std::string(depth % 2000, '>') + " a\n";
         return text;
       }},
      {"deep-list", [](std::size_t n) {
         std::string text;
         for (std::size_t depth = 0; text.size() < n; ++depth) text += std::string(depth * 2, ' ') + "- a\n";
         return text + repeated("\n", n / 4) + "after\n";
       }},
      {"deep-ordered-list", [](std::size_t n) {
         std::string text;
         for (std::size_t depth = 0; text.size() < n; ++depth) text += std::string(depth * 3, ' ') + "1. a\n\n";
         return text;
       }},
      {"backtick-runs", [](std::size_t n) {
         std::string text;
         for (std::size_t k = 1; text.size() < n; ++k) text += std::string(k, '`') + "a";
         return text;
       }},
      {"backtick-pairs", [](std::size_t n) { return repeated("`a``", n); }},
      {"nul-bytes", [](std::size_t n) { return repeated(std::string("a\0*\0[\0\n", 8), n); }},
      {"dollars", [](std::size_t n) { return repeated("$a ", n); }},
      {"double-dollars", [](std::size_t n) { return repeated("$$a ", n); }},
      {"dollar-lines", [](std::size_t n) { return repeated("$$\na\n", n); }},
      {"open-angles", [](std::size_t n) { return repeated("<a ", n); }},
      {"autolink-openers", [](std::size_t n) { return repeated("<http://a ", n); }},
      {"open-comments", [](std::size_t n) { return repeated("<!--", n); }},
      {"open-comment-lines", [](std::size_t n) { return repeated("<!-- a\n", n); }},
      {"open-summaries", [](std::size_t n) { return repeated("<summary>", n); }},
      {"open-figcaptions", [](std::size_t n) { return repeated("<figcaption>", n); }},
      {"unclosed-tags", [](std::size_t n) { return repeated("<b><i><sup>", n); }},
      {"entities", [](std::size_t n) { return repeated("&amp;&#x41;&bogus;&", n); }},
      {"footnote-references", [](std::size_t n) {
         std::string refs, defs;
         for (std::size_t i = 0; refs.size() + defs.size() < n; ++i) {
           refs += "x[^" + std::to_string(i % 10000) + "] ";
           if (i < 10000) defs += "[^" + std::to_string(i) + "]: note\n";
         }
         return refs + "\n\n" + defs;
       }},
      {"definition-lines", [](std::size_t n) { return repeated("term\n: definition\n", n); }},
      {"unclosed-fence", [](std::size_t n) { return "```\n" + repeated("a\n", n); }},
      {"fence-lines", [](std::size_t n) { return repeated("```\n", n); }},
      {"single-line", [](std::size_t n) { return repeated("word *em* [l](u) `c` ", n); }},
      {"wide-table", [](std::size_t n) {
         std::size_t columns = n / 10;
         return repeated("|a", columns * 2) + "|\n" + repeated("|---", columns * 4) + "|\n" + repeated("|b", columns * 2) + "|\n";
       }},
      {"long-table", [](std::size_t n) { return "|a|b|\n|---|---|\n" + repeated("|1|2|\n", n); }},
      {"wide-row-above-short-rows", [](std::size_t n) {
         return "|a|b|\n|---|---|\n" + repeated("|x", n / 4) + "|\n" + repeated("|1|\n", n / 2);
       }},
      {"wide-header-above-short-rows", [](std::size_t n) {
         return repeated("|h", n / 8) + "|\n" + repeated("|---", n / 4) + "|\n" + repeated("|\n", n / 2);
       }},
      {"short-rows-under-wide-headers", [](std::size_t n) {
         // Small tables whose padding adds up: each pads its bare rows to 128 centred cells.
         std::string table = repeated("|", 129) + "\n" + repeated("|:---:", 128 * 6) + "|\n" + repeated("|\n", 516 * 2);
         return repeated(table + "\n", n);
       }},
      {"link-label-styles", [](std::size_t n) { return "[" + repeated("*a* b ", n / 2) + "](" + repeated("u", n / 2) + ")\n"; }},
      {"link-label-breaks", [](std::size_t n) { return "[" + repeated("a<br>", n / 2) + "](" + repeated("u", n / 2) + ")\n"; }},
      {"links-in-link-label", [](std::size_t n) {
         return "[" + repeated("x [y](v) ", n / 2) + "](" + repeated("u", n / 2) + ")\n";
       }},
      {"css-without-brace", [](std::size_t n) { return fenced("css", repeated("a b c > d ", n)); }},
      {"unclosed-block-comments", [](std::size_t n) { return fenced("c", repeated("/* a ", n)); }},
      {"blank-code-lines", [](std::size_t n) { return fenced("c", repeated("\n", n) + "#include <x>"); }},
      {"preprocessor-lines", [](std::size_t n) { return fenced("cpp", repeated("#\n", n)); }},
      {"unclosed-quotes", [](std::size_t n) { return fenced("python", repeated("\"a ", n)); }},
      {"unclosed-single-quotes", [](std::size_t n) { return fenced("js", repeated("'a \\", n)); }},
      {"long-code-line", [](std::size_t n) { return fenced("swift", repeated("let x = foo(1, \"s\") // c ", n)); }},
  };
}

// Formula sources (without delimiters) that drive a naive TeX converter into deep recursion,
// quadratic time or large output.
inline std::vector<Shape> formulas() {
  return {
      {"math-nested-braces", [](std::size_t n) { return nested("{", "x", "}", n); }},
      {"math-nested-scripts", [](std::size_t n) { return nested("x^{", "x", "}", n); }},
      {"math-nested-fractions", [](std::size_t n) { return nested("\\frac{", "x", "}{y}", n); }},
      {"math-nested-roots", [](std::size_t n) { return repeated("\\sqrt", n) + "x"; }},
      {"math-nested-left", [](std::size_t n) { return nested("\\left(", "x", "\\right)", n); }},
      {"math-unclosed-left", [](std::size_t n) { return "\\left(" + repeated("x+", n); }},
      {"math-unclosed-brace", [](std::size_t n) { return "{" + repeated("x+", n); }},
      {"math-unclosed-text", [](std::size_t n) { return "\\text{" + repeated("a ", n); }},
      {"math-long-formula", [](std::size_t n) { return repeated("x+", n); }},
      {"math-fraction-run", [](std::size_t n) { return repeated("\\frac{a}{b}", n); }},
      {"math-colour-run", [](std::size_t n) { return repeated("\\color{red}x", n); }},
      {"math-many-cells", [](std::size_t n) { return "\\begin{array}{c}" + repeated("a&", n) + "\\end{array}"; }},
      {"math-many-rows", [](std::size_t n) { return "\\begin{matrix}" + repeated("a\\\\", n) + "\\end{matrix}"; }},
      {"math-many-primes", [](std::size_t n) { return "x" + repeated("'", n); }},
      {"math-many-digits", [](std::size_t n) { return repeated("1234567890.", n); }},
  };
}

}  // namespace HostileShapes
