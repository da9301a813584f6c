// Writing pages: a large realistic document, hostile shapes, and repeated embedded images.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/Corpus.hpp"
#include "html/MarkdownHTMLWriter.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/Text.hpp"

namespace {

ExportRun styled(std::u16string text, bool bold, bool italic, bool code) {
  ExportRun run;
  run.text = std::move(text);
  run.bold = bold;
  run.italic = italic;
  run.code = code;
  return run;
}

// About `sections` screens of mixed prose, lists, code and tables.
ExportDocument largeDocument(int sections) {
  ExportDocument document;
  for (int s = 0; s < sections; ++s) {
    document.blocks.push_back(ExportBlock::Heading{2, {styled(u"Section & part " + std::u16string(1, u'A' + s % 26), false, false, false)}});
    ExportRuns prose;
    for (int r = 0; r < 40; ++r)
      prose.push_back(styled(u"Some <text> with \"quotes\" and more words ", r % 3 == 0, r % 5 == 0, r % 7 == 0));
    prose.back().link = URL::parse("https://example.com/a?b=1&c=2");
    document.blocks.push_back(ExportBlock::Paragraph{prose});
    std::vector<ExportListItem> items;
    for (int i = 0; i < 8; ++i) items.push_back({{styled(u"item text", false, i % 2 == 0, false)}, i % 3 == 0, {}});
    document.blocks.push_back(ExportBlock::List{true, 3, items});
    document.blocks.push_back(ExportBlock::Code{u"swift", u"let x = \"a\" // c\nfunc f() -> Int { return 42 }\n"});
    ExportTable table;
    for (int c = 0; c < 4; ++c) table.headers.push_back({styled(u"head", false, false, false)});
    for (int r = 0; r < 6; ++r) table.rows.push_back({{styled(u"cell", false, false, false)}, {styled(u"x", true, false, false)}});
    document.blocks.push_back(ExportBlock::Table{table});
    document.blocks.push_back(ExportBlock::Quote{{ExportBlock::Paragraph{{styled(u"quoted", false, true, false)}}}});
  }
  return document;
}

MarkdownHTMLWriter writer() {
  MarkdownHTMLWriter w;
  w.style = MarkdownHTMLStyle::fallback();
  w.title = u"Benchmark";
  return w;
}

void writePage(benchmark::State& state, const ExportDocument& document, std::size_t sourceLength = 0) {
  MarkdownHTMLWriter w = writer();
  w.sourceLengthHint = sourceLength;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::u16string page = w.html(document);
    bytes = page.size() * 2;
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_LargeDocument(benchmark::State& state) { writePage(state, largeDocument(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LargeDocument)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The generated realistic document, parsed once outside the timing, so only the page is measured.
ExportDocument corpusDocument(const std::u16string& text) {
  std::vector<std::u16string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find(u'\n', start);
    lines.push_back(std::u16string_view(text).substr(start, end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return ExportDocument{ExportMarkdownParser::parseBlocks(lines)};
}

void BM_Corpus(benchmark::State& state, Corpus::Variant variant) {
  std::u16string text = ExportMarkdownParser::resolvingExtensions(
      Text::decodeUTF8Repairing(Corpus::generate(static_cast<std::size_t>(state.range(0)), variant)));
  writePage(state, corpusDocument(text), text.size());
}
void BM_CorpusMixed(benchmark::State& state) { BM_Corpus(state, Corpus::Variant::mixed); }
void BM_CorpusCode(benchmark::State& state) { BM_Corpus(state, Corpus::Variant::codeHeavy); }
void BM_CorpusTables(benchmark::State& state) { BM_Corpus(state, Corpus::Variant::tableHeavy); }
BENCHMARK(BM_CorpusMixed)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusCode)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusTables)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// 4 MiB of mergeable bold runs in one paragraph: the merge passes must stay linear.
void BM_MergeableRuns(benchmark::State& state) {
  ExportRuns runs(static_cast<std::size_t>(state.range(0)), styled(u"ab", true, true, false));
  writePage(state, ExportDocument{{ExportBlock::Paragraph{runs}}});
}
BENCHMARK(BM_MergeableRuns)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// One line of up to 4 MiB full of characters to escape.
void BM_EscapeHeavyLine(benchmark::State& state) {
  std::u16string text;
  for (int i = 0; i < state.range(0) / 4; ++i) text += u"a<&\"";
  writePage(state, ExportDocument{{ExportBlock::Paragraph{{styled(text, false, false, false)}}}});
}
BENCHMARK(BM_EscapeHeavyLine)->Arg(1 << 18)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

// A header far wider than its rows.
void BM_WideHeaderTable(benchmark::State& state) {
  ExportTable table;
  table.headers.assign(static_cast<std::size_t>(state.range(0)), ExportRuns{});
  table.rows.assign(static_cast<std::size_t>(state.range(0)), std::vector<ExportRuns>(1));
  writePage(state, ExportDocument{{ExportBlock::Table{table}}});
}
BENCHMARK(BM_WideHeaderTable)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);

// One 1 MiB image referenced many times: read once, then copied until the page budget is spent.
void BM_RepeatedImage(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
  std::string folder = ::mkdtemp(pattern.data());
  std::ofstream(folder + "/pic.png", std::ios::binary) << std::string(1 << 20, 'p');
  ExportDocument document;
  for (int i = 0; i < state.range(0); ++i) document.blocks.push_back(ExportBlock::Image{u"pic.png", u""});
  MarkdownHTMLWriter w = writer();
  w.baseURL = URL::fileURL(folder, true);
  w.allowedImageRootURL = w.baseURL;
  w.embedsLocalImages = true;
  w.maximumEmbeddedImageBytes = 6 << 20;
  for (auto _ : state) {
    std::u16string page = w.html(document);
    benchmark::DoNotOptimize(page.data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RepeatedImage)->Arg(10)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
