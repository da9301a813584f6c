// Each hostile shape at N and 10N: linear work keeps the second time within about ten times the first.
#include <benchmark/benchmark.h>

#include "bench/HostileShapes.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"

namespace {

void previewShape(benchmark::State& state, const HostileShapes::Shape& shape) {
  std::u16string text = Text::decodeUTF8Repairing(shape.make(static_cast<std::size_t>(state.range(0))));
  URL folder = URL::fileURL("/nonexistent/", true);
  for (auto _ : state) {
    std::u16string page = PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"hostile", folder);
    benchmark::DoNotOptimize(page.data());
  }
}

const bool registered = [] {
  for (const auto& shape : HostileShapes::all()) {
    benchmark::RegisterBenchmark(shape.name, [shape](benchmark::State& state) { previewShape(state, shape); })
        ->Arg(40'000)
        ->Arg(400'000)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
