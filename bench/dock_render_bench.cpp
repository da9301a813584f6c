// The plug-in's steady costs: a 512-pixel tint render (palette and per-pixel loop, layers
// already decoded), and a timer tick when nothing has changed (settings file, preferences, key).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "DockIconSupport/DockIconRenderWorker.hpp"
#include "DockIconSupport/DockIconState.hpp"
#include "platform/appkit/CFPreferences.hpp"
#include "platform/appkit/NSBundle.hpp"
#include "platform/appkit/NSDockTile.hpp"
#include "platform/appkit/PropertyList.hpp"
#include "platform/appkit/RunLoop.hpp"
#include "platform/appkit/UserDatabase.hpp"

namespace {

// The build's plug-in bundle, beside this program's folder.
std::filesystem::path pluginBundle() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
         "Quorvel.app/Contents/PlugIns/QuorvelDockIconPlugin.docktileplugin";
}

std::string artworkFolder() {
  return (pluginBundle() / "Contents/Resources/Quorvel_DockIconSupport.bundle/Contents/Resources").string();
}

DockIconRenderWorker::Raster render(DockIconRenderWorker& worker, DockIconRGB color) {
  std::promise<DockIconRenderWorker::Raster> result;
  worker.render("Default", color, 512, {}, [&](DockIconRenderWorker::Raster r) { result.set_value(std::move(r)); });
  return result.get_future().get();
}

}  // namespace

static void BM_DockIconTintRender512(benchmark::State& state) {
  DockIconRenderWorker worker(artworkFolder());
  if (!render(worker, {0.2, 0.4, 0.8})) return state.SkipWithError("no artwork in the build");
  double shade = 0;
  for (auto _ : state) {
    shade = shade >= 1 ? 0 : shade + 0.001;  // a new colour each time, as a settings change brings
    benchmark::DoNotOptimize(render(worker, {shade, 0.4, 0.8}));
  }
}
BENCHMARK(BM_DockIconTintRender512)->Unit(benchmark::kMillisecond);

static void BM_DockIconPluginTickUnchanged(benchmark::State& state) {
  std::string home = (std::filesystem::temp_directory_path() / "dock-tick-XXXXXX").string();
  if (!mkdtemp(home.data())) return state.SkipWithError("no temporary folder");
  std::filesystem::create_directories(home + "/Library/Preferences");
  {
    std::string plist = PropertyList::xml({{"AppleInterfaceStyle", std::string("Dark")},
                                           {"AppleIconAppearanceTheme", std::string("RegularAutomatic")}});
    FILE* f = std::fopen(CFPreferences::globalDomainPath(home).c_str(), "wb");
    std::fwrite(plist.data(), 1, plist.size(), f);
    std::fclose(f);
  }
  DockIconState(DockIconColorSource::app, DockIconArtwork::current, false, false, {0.2, 0.4, 0.8}, {0.9, 0.5, 0.1})
      .write(DockIconState::fileURL(home, QUORVEL_HOST_BUNDLE_ID));
  UserDatabase::replaceEntryForTesting(std::optional<std::string>(home));  // reads the preferences

  auto& loop = NSRunLoop::main();
  loop.useManualClock();
  auto bundle = NSBundle::bundleWithPath(pluginBundle().string());
  auto object = bundle ? bundle->instantiatePrincipalClass() : nullptr;
  auto plugin = std::dynamic_pointer_cast<NSDockTilePlugIn>(object);
  if (!plugin) return state.SkipWithError("the plug-in did not load");
  auto tile = std::make_shared<NSDockTile>(NSSize{128, 128});
  plugin->setDockTile(tile);
  loop.runUntil(1e300, [&] { return tile->displayCount() > 0; }, std::chrono::seconds(10));
  if (tile->displayCount() != 1) return state.SkipWithError("no first image");

  for (auto _ : state) {
    loop.advanceClock(2.0);
    loop.runPending();  // the timer fires and its refresh task runs
  }
  state.counters["renders"] = static_cast<double>(tile->displayCount() - 1);
  plugin->setDockTile(nullptr);
  plugin.reset();
  object.reset();
  UserDatabase::replaceEntryForTesting(std::nullopt);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_DockIconPluginTickUnchanged)->Iterations(1000)->Unit(benchmark::kMicrosecond);
