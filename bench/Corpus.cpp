#include "bench/Corpus.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace Corpus {
namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  template <class T, std::size_t N>
  const T& pick(const std::array<T, N>& items) { return items[below(N)]; }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 48> words{
    "the", "preview", "renders", "markdown", "quickly", "with", "tables", "and", "code", "of",
    "every", "kind", "document", "editor", "settings", "page", "colour", "light", "dark", "width",
    "heading", "anchor", "list", "item", "quote", "image", "link", "note", "value", "stage",
    "parser", "writer", "line", "block", "inline", "text", "style", "theme", "user", "file",
    "folder", "size", "limit", "memory", "thread", "request", "reply", "façade"};

constexpr std::array<std::string_view, 12> languages{
    "swift", "python", "javascript", "typescript", "rust", "go", "c", "cpp", "java", "ruby", "css", "bash"};

constexpr std::array<std::string_view, 12> codeBodies{
    "struct Point {\n    var x: Double = 0 // origin\n    func moved(by d: Double) -> Point { Point(x: x + d) }\n}\n@MainActor final class View { let title = \"Hello\" }",
    "def fib(n: int) -> int:\n    \"\"\"Return the n-th number.\"\"\"\n    # iterative\n    a, b = 0, 1\n    for _ in range(n):\n        a, b = b, a + b\n    return a",
    "const items = [1, 2, 3].map((x) => x * 2); // doubled\nfunction greet(name) {\n  return `Hello, ${name}!`;\n}\nexport default greet;",
    "interface User { id: number; name: string }\nconst users: User[] = [];\n/* typed */ export async function load(id: number): Promise<User> { return users[id]; }",
    "fn main() {\n    let v: Vec<u32> = (0..10).collect(); // range\n    println!(\"{:?}\", v);\n}\n#[derive(Debug)]\nstruct Unit;",
    "package main\n\nimport \"fmt\"\n\nfunc main() {\n\tfor i := 0; i < 3; i++ {\n\t\tfmt.Println(\"tick\", i) // loop\n\t}\n}",
    "#include <stdio.h>\n/* entry point */\nint main(void) {\n    const char *s = \"text\\n\";\n    printf(\"%s\", s);\n    return 0x1F;\n}",
    "#include <vector>\ntemplate <typename T>\nclass Stack {\n public:\n  void push(const T& v) { items_.push_back(v); }  // grows\n private:\n  std::vector<T> items_;\n};",
    "public final class Main {\n    @Override\n    public String toString() { return \"Main\"; } // text\n    public static void main(String[] args) { System.out.println(42L); }\n}",
    "class Greeter\n  # says hello\n  def initialize(name)\n    @name = name\n  end\n  def greet = \"Hello, #{@name}!\"\nend",
    ".markdown-body h1 {\n  color: #1c1c1c; /* heading */\n  margin: 0 0 0.5em;\n}\n@media (prefers-color-scheme: dark) { body { background: #1e1e1e; } }",
    "#!/usr/bin/env bash\nset -euo pipefail\n# build and test\nfor f in *.md; do\n  echo \"previewing $f\"\ndone\nexit 0"};

// A note takes about 40 bytes; small documents have fewer, so that prose still fills them.
constexpr std::size_t footnoteCount(std::size_t size) { return std::clamp<std::size_t>(size / 400, 1, 100); }

constexpr std::array<std::string_view, 16> noteLanguages{
    "sh", "json", "yaml", "sql", "py", "js", "ts", "go", "rust", "c", "cpp", "css", "html", "toml", "text", ""};

constexpr std::array<std::string_view, 16> noteBodies{
    "git log --oneline | head -5",
    "{ \"name\": \"preview\", \"width\": 70, \"dark\": true }",
    "theme: dark\nwidth: 70\nfonts: [serif, mono]",
    "SELECT id, title FROM notes WHERE tag = 'todo' ORDER BY id;",
    "for line in open(\"notes.md\"):\n    print(line.rstrip())  # echo",
    "const total = items.reduce((a, b) => a + b, 0);",
    "type Note = { id: number; title: string };",
    "if err != nil {\n\treturn fmt.Errorf(\"open: %w\", err)\n}",
    "let words: Vec<&str> = line.split_whitespace().collect();",
    "printf(\"%d notes\\n\", count);",
    "auto it = std::find(v.begin(), v.end(), 42);",
    ".note { margin: 0 auto; max-width: 70%; }",
    "<p class=\"note\">Hello</p>",
    "[preview]\nwidth = 70",
    "plain text, kept as it is",
    "make -j4 && ./run --fast"};

class Writer {
 public:
  Writer(std::size_t size, Variant variant)
      : random_(0x5EED0000u + static_cast<unsigned>(variant)), size_(size), variant_(variant),
        footnoteCount_(footnoteCount(size)) {}

  std::string run() {
    text_.reserve(size_ + 4096);
    const std::size_t notesSize = footnoteCount_ * 40;
    while (text_.size() + notesSize < size_) variant_ == Variant::notes ? noteSection() : section();
    for (std::size_t i = 0; i < footnoteCount_; ++i) text_ += "[^n" + std::to_string(i) + "]: A note about " + std::string(word()) + ".\n";
    return text_;
  }

 private:
  std::string_view word() { return random_.pick(words); }

  void sentence() {
    std::size_t count = 6 + random_.below(10);
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text_ += ' ';
      switch (random_.below(28)) {
        case 0: text_ += "**" + std::string(word()) + " " + std::string(word()) + "**"; break;
        case 1: text_ += "*" + std::string(word()) + "*"; break;
        case 2: text_ += "`" + std::string(word()) + "()`"; break;
        case 3: text_ += "[" + std::string(word()) + "](https://example.com/" + std::string(word()) + ")"; break;
        case 4: text_ += "~~" + std::string(word()) + "~~"; break;
        case 5: text_ += "==" + std::string(word()) + "=="; break;
        case 6: text_ += "$x_" + std::to_string(random_.below(9)) + "^2$"; break;
        case 7: text_ += "H<sub>2</sub>O"; break;
        case 8: text_ += "x[^n" + std::to_string(random_.below(footnoteCount_)) + "]"; break;
        case 9: text_ += "<https://example.org/" + std::string(word()) + ">"; break;
        case 10: text_ += "&copy;"; break;
        default: text_ += word();
      }
    }
    text_ += ". ";
  }

  void paragraph() {
    std::size_t count = 2 + random_.below(4);
    for (std::size_t i = 0; i < count; ++i) {
      sentence();
      if (random_.below(3) == 0) text_ += "\n";
    }
    text_ += "\n\n";
  }

  void heading() {
    text_ += std::string(1 + random_.below(3), '#') + " " + std::string(word()) + " " + std::string(word()) + "\n\n";
  }

  void list() {
    bool ordered = random_.below(2) == 0, tasks = random_.below(3) == 0;
    std::size_t count = 2 + random_.below(5);
    for (std::size_t i = 0; i < count; ++i) {
      text_ += ordered ? std::to_string(i + 1) + ". " : "- ";
      if (tasks) text_ += random_.below(2) ? "[x] " : "[ ] ";
      sentence();
      text_ += "\n";
      if (random_.below(4) == 0) {
        text_ += "  - ";
        sentence();
        text_ += "\n";
      }
    }
    text_ += "\n";
  }

  void table() {
    std::size_t columns = 2 + random_.below(4), rows = 3 + random_.below(8);
    for (std::size_t c = 0; c < columns; ++c) text_ += "| " + std::string(word()) + " ";
    text_ += "|\n";
    for (std::size_t c = 0; c < columns; ++c) text_ += c == 0 ? "|:---" : (c == 1 ? "|:---:" : "|---:");
    text_ += "|\n";
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c)
        text_ += "| " + (c == 0 ? "**" + std::string(word()) + "**" : std::to_string(random_.below(10000))) + " ";
      text_ += "|\n";
    }
    text_ += "\n";
  }

  void code() {
    std::size_t which = random_.below(languages.size());
    text_ += "```" + std::string(languages[which]) + "\n";
    std::size_t repeats = variant_ == Variant::codeHeavy ? 2 + random_.below(4) : 1;
    for (std::size_t i = 0; i < repeats; ++i) text_ += std::string(codeBodies[which]) + "\n";
    text_ += "```\n\n";
  }

  void quote() {
    text_ += "> ";
    sentence();
    text_ += "\n> ";
    sentence();
    text_ += "\n\n";
  }

  void math() { text_ += "$$\n\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}\n$$\n\n"; }

  // A heading, then short fences each after a line or two of prose, now and then a list.
  void noteSection() {
    heading();
    std::size_t parts = 3 + random_.below(6);
    for (std::size_t i = 0; i < parts; ++i) {
      sentence();
      text_ += "\n\n";
      std::size_t which = random_.below(noteLanguages.size());
      text_ += "```" + std::string(noteLanguages[which]) + "\n" + std::string(noteBodies[which]) + "\n```\n\n";
      if (random_.below(4) == 0) list();
    }
  }

  void section() {
    heading();
    std::size_t parts = 3 + random_.below(5);
    for (std::size_t i = 0; i < parts; ++i) {
      std::size_t roll = random_.below(20);
      if (variant_ == Variant::codeHeavy && roll < 8) code();
      else if (variant_ == Variant::tableHeavy && roll < 8) table();
      else if (roll < 9) paragraph();
      else if (roll < 12) list();
      else if (roll < 14) code();
      else if (roll < 15) table();
      else if (roll < 17) quote();
      else if (roll < 18) math();
      else if (roll < 19) text_ += "---\n\n";
      else text_ += "<details>\n<summary>More</summary>\n\nHidden *text*.\n\n</details>\n\n";
    }
  }

  Random random_;
  std::size_t size_;
  Variant variant_;
  std::size_t footnoteCount_;
  std::string text_;
};

}  // namespace

std::string generate(std::size_t size, Variant variant) { return Writer(size, variant).run(); }

}  // namespace Corpus
