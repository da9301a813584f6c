// The whole preview after reading: text preparation, blocks, inlines, highlighting and page.
#include <benchmark/benchmark.h>

#include "bench/Corpus.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"

namespace {

// Long documents are parsed on helper threads (see PreviewProvider::Parallelism), so these run in
// real time; the "InTurn" ones parse on the calling thread alone, for the gain side by side.
void previewPage(benchmark::State& state, Corpus::Variant variant,
                 const PreviewProvider::Parallelism& parallelism = PreviewProvider::parallelism) {
  std::u16string text = Text::decodeUTF8Repairing(Corpus::generate(static_cast<std::size_t>(state.range(0)), variant));
  URL folder = URL::fileURL("/nonexistent/", true);
  for (auto _ : state) {
    std::u16string page = PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"bench", folder, parallelism);
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Mixed(benchmark::State& state) { previewPage(state, Corpus::Variant::mixed); }
void CodeHeavy(benchmark::State& state) { previewPage(state, Corpus::Variant::codeHeavy); }
void TableHeavy(benchmark::State& state) { previewPage(state, Corpus::Variant::tableHeavy); }
void Notes(benchmark::State& state) { previewPage(state, Corpus::Variant::notes); }
void MixedInTurn(benchmark::State& state) { previewPage(state, Corpus::Variant::mixed, {}); }
void CodeHeavyInTurn(benchmark::State& state) { previewPage(state, Corpus::Variant::codeHeavy, {}); }
void TableHeavyInTurn(benchmark::State& state) { previewPage(state, Corpus::Variant::tableHeavy, {}); }
void NotesInTurn(benchmark::State& state) { previewPage(state, Corpus::Variant::notes, {}); }

void Decoding(benchmark::State& state) {
  std::string bytes = Corpus::generate(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Text::decodeUTF8Strict(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The page's UTF-16 text encoded as the UTF-8 the program writes.
void Encoding(benchmark::State& state) {
  std::u16string text = Text::decodeUTF8Repairing(Corpus::generate(static_cast<std::size_t>(state.range(0))));
  std::u16string page = PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"bench",
                                              URL::fileURL("/nonexistent/", true));
  for (auto _ : state) benchmark::DoNotOptimize(Text::toUTF8(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

}  // namespace

// The small documents most previews are of; their whole-process time, start-up included, is
// what scripts/compare-peers.sh measures.
BENCHMARK(Mixed)->Arg(1 << 10)->Arg(10 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(Notes)->Arg(1 << 10)->Arg(10 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(Mixed)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Notes)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CodeHeavy)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TableHeavy)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MixedInTurn)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(NotesInTurn)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(CodeHeavyInTurn)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(TableHeavyInTurn)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Decoding)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Encoding)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
