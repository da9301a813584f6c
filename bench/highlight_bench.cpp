// Code highlighting: large realistic blocks, the keyword pass against the engine, and the
// hostile inputs on which the engine's patterns backtrack (these must grow linearly).
#include <benchmark/benchmark.h>

#include "Corpus.hpp"
#include "highlight/ExportCodeHighlighting.hpp"
#include "highlight/HighlightPasses.hpp"
#include "highlight/IdentifierScanner.hpp"
#include "highlight/KeywordTables.hpp"
#include "html/CodeWriter.hpp"
#include "tests/highlight/RealisticCode.hpp"

namespace {

constexpr std::size_t fourMiB = 4 << 20;

void highlightRealistic(benchmark::State& state, const char* language) {
  std::u16string code = RealisticCode::make(language, fourMiB);
  std::u16string label = Text::fromUTF8(language);
  for (auto _ : state) benchmark::DoNotOptimize(ExportCodeHighlighting::lines(code, label));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * code.size() * sizeof(char16_t)));
}
BENCHMARK_CAPTURE(highlightRealistic, cpp, "cpp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(highlightRealistic, python, "python")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(highlightRealistic, javascript, "javascript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(highlightRealistic, css, "css")->Unit(benchmark::kMillisecond);

struct CodeBlock {
  std::u16string code;
  std::optional<std::u16string> language;
};

// The fenced code blocks of a generated document, as the page writer gets them.
std::vector<CodeBlock> codeBlocks(Corpus::Variant variant) {
  std::vector<CodeBlock> blocks;
  std::string markdown = Corpus::generate(fourMiB, variant);
  std::optional<CodeBlock> open;
  std::size_t start = 0;
  while (start < markdown.size()) {
    std::size_t end = std::min(markdown.find('\n', start), markdown.size());
    std::u16string line = Text::fromUTF8(std::string_view(markdown).substr(start, end - start));
    start = end + 1;
    if (line.starts_with(u"```")) {
      if (open) {
        blocks.push_back(std::move(*open));
        open.reset();
      } else {
        open = CodeBlock{{}, line.size() > 3 ? std::optional(line.substr(3)) : std::nullopt};
      }
    } else if (open) {
      open->code += line + u"\n";
    }
  }
  return blocks;
}

// The code blocks of the code-heavy and the notes-shaped documents through the code block
// writer: the highlighter's share of a preview of those documents.
void codeBlocksOfDocument(benchmark::State& state, Corpus::Variant variant) {
  auto blocks = codeBlocks(variant);
  std::size_t units = 0;
  for (const auto& block : blocks) units += block.code.size();
  std::u16string out;
  for (auto _ : state) {
    out.clear();
    for (const auto& block : blocks) CodeWriter::append(out, block.code, block.language);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * units * sizeof(char16_t)));
}
BENCHMARK_CAPTURE(codeBlocksOfDocument, code, Corpus::Variant::codeHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(codeBlocksOfDocument, notes, Corpus::Variant::notes)->Unit(benchmark::kMillisecond);

// The planning alone, block by block: the fixed cost of a block (label, pass set-up, sorting the
// spans) against the notes document's many short ones; items are blocks.
void spansOfDocument(benchmark::State& state, Corpus::Variant variant) {
  auto blocks = codeBlocks(variant);
  for (auto _ : state)
    for (const auto& block : blocks)
      benchmark::DoNotOptimize(ExportCodeHighlighting::spans(block.code, block.language));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks.size()));
}
BENCHMARK_CAPTURE(spansOfDocument, code, Corpus::Variant::codeHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(spansOfDocument, notes, Corpus::Variant::notes)->Unit(benchmark::kMillisecond);

void keywordScanner(benchmark::State& state) {
  std::u16string code = RealisticCode::make("cpp", fourMiB);
  const auto& keywords = KeywordTables::keywords(u"cpp");
  auto runs = IdentifierScanner::wordRuns(code);
  for (auto _ : state) benchmark::DoNotOptimize(IdentifierScanner::keywords(code, runs, keywords));
}
BENCHMARK(keywordScanner)->Unit(benchmark::kMillisecond);

// Each pass of the table alone over realistic code, named by its place in the table, its kind
// and the code's language: C++, or CSS or Python for the passes that do not run for C++ (the
// markup comments, which run for neither, over Python, whose code holds none).
const bool passesRegistered = [] {
  const auto passes = HighlightPasses::all();
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const HighlightPass* pass = &passes[i];
    const char* language = pass->languages.contains(u"cpp")   ? "cpp"
                           : pass->languages.contains(u"css") ? "css"
                                                              : "python";
    std::string name = "pass/" + std::to_string(i) + "/" + caseName(pass->kind) + "/" + language;
    benchmark::RegisterBenchmark(name.c_str(), [pass, language](benchmark::State& state) {
      std::u16string code = RealisticCode::make(language, fourMiB);
      std::u16string label = Text::fromUTF8(language);
      // A fresh block each time: the identifier passes pay for the word runs they read.
      for (auto _ : state) benchmark::DoNotOptimize(pass->matches(ScannedCode(code, label)));
      state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * code.size() * sizeof(char16_t)));
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// The word runs that the keyword, type and function scanners read.
void wordRuns(benchmark::State& state) {
  std::u16string code = RealisticCode::make("cpp", fourMiB);
  for (auto _ : state) benchmark::DoNotOptimize(IdentifierScanner::wordRuns(code));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * code.size() * sizeof(char16_t)));
}
BENCHMARK(wordRuns)->Unit(benchmark::kMillisecond);

// The same matches through the engine, for comparison.
void keywordPattern(benchmark::State& state) {
  std::u16string code = RealisticCode::make("cpp", fourMiB);
  Regex regex(KeywordTables::pattern(u"cpp"));
  for (auto _ : state) benchmark::DoNotOptimize(regex.allMatches(code));
}
BENCHMARK(keywordPattern)->Unit(benchmark::kMillisecond);

std::u16string repeated(std::u16string_view piece, std::size_t units) {
  std::u16string text;
  while (text.size() < units) text += piece;
  return text;
}

// Each hostile input at sizes from 64 KiB to 4 MiB; time must grow linearly with the size.
void hostile(benchmark::State& state, const char* language, std::u16string_view head, std::u16string_view piece,
             std::u16string_view tail) {
  std::u16string code = std::u16string(head) + repeated(piece, static_cast<std::size_t>(state.range(0))) +
                        std::u16string(tail);
  std::u16string label = Text::fromUTF8(language);
  for (auto _ : state) benchmark::DoNotOptimize(ExportCodeHighlighting::lines(code, label));
  state.SetComplexityN(state.range(0));
}
#define HOSTILE(name, language, head, piece, tail)              \
  BENCHMARK_CAPTURE(hostile, name, language, head, piece, tail) \
      ->RangeMultiplier(4)                                      \
      ->Range(1 << 16, 1 << 22)                                 \
      ->Complexity(benchmark::oN)                               \
      ->Unit(benchmark::kMillisecond)

HOSTILE(unclosedBlockComments, "c", u"", u"/*", u"");
HOSTILE(blankLinesBeforeDirective, "c", u"", u"\n", u"#x");
HOSTILE(cssLineOfSpacesWithoutBrace, "css", u"", u" ", u"a");
HOSTILE(cssBlankLinesBeforeBrace, "css", u"", u"\n", u"{");
HOSTILE(cssWordsBeforeDistantBrace, "css", u"", u"a b ", u"\n{");
HOSTILE(unclosedQuotesWithEscapes, "", u"", u"'\\", u"");
HOSTILE(longStringLiteral, "", u"\"", u"x", u"\"");
HOSTILE(pythonPrefixRun, "python", u"", u"r", u"'''");
HOSTILE(unclosedIncludePaths, "c", u"", u"#include <", u"");
HOSTILE(denseNumbers, "css", u"", u"1.", u"");
HOSTILE(oneLongLine, "javascript", u"", u"value = call(x, 'a', 0x1F) + y; ", u"");
HOSTILE(combiningMarksAfterWords, "", u"", u"a\u0301\u0301if ", u"");

}  // namespace
