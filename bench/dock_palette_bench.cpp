// The tint palette for the plug-in's 512-row rasters, and the settings file read of every refresh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "DockIconSupport/DockIconPalette.hpp"
#include "DockIconSupport/DockIconState.hpp"

static void BM_DockIconPalette512Rows(benchmark::State& state) {
  DockIconRGB color{0.9, 0.55, 0.1};
  for (auto _ : state) benchmark::DoNotOptimize(DockIconPalette::paint(color, 512));
}
BENCHMARK(BM_DockIconPalette512Rows)->Unit(benchmark::kMicrosecond);

static void BM_DockIconStateRead(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "dock-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
  std::string path = DockIconState::fileURL(folder, "x.y");
  DockIconState(DockIconColorSource::app, DockIconArtwork::current, false, true, {0.2, 0.4, 0.8}, {0.9, 0.5, 0.1})
      .write(path);
  for (auto _ : state) benchmark::DoNotOptimize(DockIconState::read(path));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DockIconStateRead)->Unit(benchmark::kMicrosecond);
