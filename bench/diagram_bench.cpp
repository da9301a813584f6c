// Diagram drawing: source to SVG for typical flowcharts, sequence and state diagrams by size.
#include <benchmark/benchmark.h>

#include "bench/DiagramSources.hpp"
#include "diagram/MermaidParser.hpp"
#include "diagram/MermaidRenderer.hpp"
#include "platform/Text.hpp"

namespace {

void run(benchmark::State& state, const std::string& source) {
  std::u16string text = Text::fromUTF8(source);
  for (auto _ : state) {
    auto markup = MermaidRenderer::svg(text);
    if (!markup) state.SkipWithError("not drawn");
    benchmark::DoNotOptimize(markup);
  }
}

void BM_Flowchart(benchmark::State& state) { run(state, DiagramSources::flowchart(static_cast<std::size_t>(state.range(0)))); }
void BM_Sequence(benchmark::State& state) { run(state, DiagramSources::sequence(static_cast<std::size_t>(state.range(0)))); }
void BM_StateDiagram(benchmark::State& state) { run(state, DiagramSources::stateDiagram(static_cast<std::size_t>(state.range(0)))); }

// Parsing alone, to tell it from the layout.
void BM_ParseFlowchart(benchmark::State& state) {
  std::u16string text = Text::fromUTF8(DiagramSources::flowchart(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(MermaidParser::parse(text));
}

}  // namespace

BENCHMARK(BM_Flowchart)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequence)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateDiagram)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFlowchart)->Arg(200)->Unit(benchmark::kMicrosecond);
