// The block stage alone: comment stripping, front matter and block parsing (inline parsing of the
// texts included, as the stage calls it) on a realistic document and on hostile block shapes.
#include <benchmark/benchmark.h>

#include "bench/Corpus.hpp"
#include "bench/HostileShapes.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "markdown/MarkdownFrontMatterParser.hpp"
#include "platform/Text.hpp"

namespace {

std::vector<std::u16string_view> linesOf(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

void parseText(benchmark::State& state, const std::string& document) {
  std::u16string text = Text::decodeUTF8Repairing(document);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MarkdownFrontMatterParser::parse(text));
    std::u16string stripped = ExportMarkdownParser::strippingHTMLComments(text);
    auto blocks = ExportMarkdownParser::parseBlocks(linesOf(stripped));
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}

void Realistic(benchmark::State& state) {
  parseText(state, Corpus::generate(static_cast<std::size_t>(state.range(0))));
}

void TableHeavy(benchmark::State& state) {
  parseText(state, Corpus::generate(static_cast<std::size_t>(state.range(0)), Corpus::Variant::tableHeavy));
}

using HostileShapes::repeated;

// Shapes aimed at the block stage; each about n bytes.
const std::vector<HostileShapes::Shape>& blockShapes() {
  static const std::vector<HostileShapes::Shape> shapes = {
      {"quote-markers-one-line", [](std::size_t n) { return repeated("> ", n) + "x"; }},
      {"quote-and-list-markers", [](std::size_t n) { return repeated("> 1. ", n) + "x"; }},
      {"bullets-one-line", [](std::size_t n) { return repeated("- ", n) + "x"; }},
      {"dash-run-item", [](std::size_t n) { return "- " + std::string(n, '-') + "x"; }},
      {"lazy-table-under-quotes", [](std::size_t n) { return repeated("> ", n / 2) + "a|b\n" + repeated("---|", n / 2); }},
      {"lazy-lines-under-quotes",
       [](std::size_t n) { return repeated("> ", 4096) + "a\n" + repeated("b\n", n); }},
      {"tab-nested-items", [](std::size_t n) {
         std::string text;
         for (std::size_t depth = 0; text.size() < n; ++depth) text += std::string(depth % 64, '\t') + "- a\n";
         return text;
       }},
      {"wide-row-above-short-rows",
       [](std::size_t n) { return "|a|b|\n|---|---|\n" + repeated("|x", 4096) + "|\n" + repeated("|\n", n / 64); }},
      {"wide-header-above-short-rows",
       [](std::size_t n) { return repeated("|h", n / 8) + "|\n" + repeated("|---", n / 8) + "|\n" + repeated("|\n", n / 64); }},
      {"unclosed-fence", [](std::size_t n) { return "```\n" + repeated("a\n", n); }},
      {"unclosed-math", [](std::size_t n) { return "$$\n" + repeated("a\n", n); }},
      {"open-comments", [](std::size_t n) { return repeated("<!--", n); }},
      {"hash-line", [](std::size_t n) { return "# " + std::string(n, '#'); }},
      {"cjk-pipes-under-quotes",
       [](std::size_t n) { return repeated("> ", 32) + repeated("|\xE4\xB8\xAD", n) + "\n---|---"; }},
      {"pipe-line", [](std::size_t n) { return std::string(n, '|') + "\n" + std::string(n, '|'); }},
  };
  return shapes;
}

void Hostile(benchmark::State& state) {
  const auto& shape = blockShapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  parseText(state, shape.make(static_cast<std::size_t>(state.range(1))));
}

void hostileArguments(benchmark::internal::Benchmark* bench) {
  for (std::size_t i = 0; i < blockShapes().size(); ++i) bench->Args({static_cast<int64_t>(i), 1 << 20});
}

}  // namespace

BENCHMARK(Realistic)->RangeMultiplier(4)->Range(256 << 10, 4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(TableHeavy)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Hostile)->Apply(hostileArguments)->Unit(benchmark::kMillisecond);
