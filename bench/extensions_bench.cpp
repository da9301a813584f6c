// The text stage before block parsing, alone: comment stripping and extension resolution on the
// realistic documents, where most lines hold nothing either step rewrites.
#include <benchmark/benchmark.h>

#include "bench/Corpus.hpp"
#include "markdown/ExportMarkdownParser.hpp"
#include "platform/Text.hpp"

namespace {

std::u16string document(benchmark::State& state, Corpus::Variant variant) {
  return Text::decodeUTF8Repairing(Corpus::generate(static_cast<std::size_t>(state.range(0)), variant));
}

void stripping(benchmark::State& state, Corpus::Variant variant) {
  std::u16string text = document(state, variant);
  for (auto _ : state) benchmark::DoNotOptimize(ExportMarkdownParser::strippingHTMLComments(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void resolving(benchmark::State& state, Corpus::Variant variant) {
  std::u16string text = document(state, variant);
  for (auto _ : state) benchmark::DoNotOptimize(ExportMarkdownParser::resolvingExtensions(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void StrippingMixed(benchmark::State& state) { stripping(state, Corpus::Variant::mixed); }
void ResolvingMixed(benchmark::State& state) { resolving(state, Corpus::Variant::mixed); }
void ResolvingCodeHeavy(benchmark::State& state) { resolving(state, Corpus::Variant::codeHeavy); }
void ResolvingTableHeavy(benchmark::State& state) { resolving(state, Corpus::Variant::tableHeavy); }
void ResolvingNotes(benchmark::State& state) { resolving(state, Corpus::Variant::notes); }

}  // namespace

BENCHMARK(StrippingMixed)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolvingMixed)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolvingCodeHeavy)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolvingTableHeavy)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
// Inline tags and footnote references on every line, decided by the hand-written tests.
BENCHMARK(ResolvingNotes)->Arg(10 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
