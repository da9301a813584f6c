// The Dock, as far as one application's tile goes: loads a Dock tile plug-in bundle, creates its
// principal class, hands it the tile and runs the main loop, writing the tile's picture to a PNG
// file every time the tile is redisplayed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/FileSystem.hpp"
#include "platform/appkit/Graphics.hpp"
#include "platform/appkit/NSBundle.hpp"
#include "platform/appkit/NSDockTile.hpp"
#include "platform/appkit/NSObject.hpp"
#include "platform/appkit/RunLoop.hpp"

namespace {

constexpr const char* usage =
    "usage: quorvel-dock [options] [PLUGIN_BUNDLE]\n"
    "Loads a Dock tile plug-in (default: the one the build made), hands it a tile and writes the\n"
    "tile's picture to a PNG file each time the tile is redisplayed.\n"
    "  --output FILE  where the picture goes (default: dock-tile.png)\n"
    "  --size N       tile size in pixels, 16 to 1024 (default: 128)\n"
    "  --seconds S    run for S seconds (default: until interrupted; with --once, 10)\n"
    "  --once         exit after the first redisplay; status 1 if none came in time\n"
    "  --help         show this text\n";

struct Options {
  std::string bundle = QUORVEL_DEFAULT_PLUGIN;
  std::string output = "dock-tile.png";
  int size = 128;
  std::optional<double> seconds;
  bool once = false;
};

std::optional<Options> parse(int argc, char** argv, bool& help) {
  Options options;
  bool bundleGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (argument == "--help" || argument == "-h") {
      help = true;
      return options;
    } else if (argument == "--once") {
      options.once = true;
    } else if (argument == "--output") {
      auto v = value();
      if (!v || v->empty()) return std::nullopt;
      options.output = *v;
    } else if (argument == "--size") {
      auto v = value();
      char* end = nullptr;
      long n = v ? std::strtol(v->c_str(), &end, 10) : 0;
      if (!v || *end != '\0' || n < 16 || n > 1024) return std::nullopt;
      options.size = static_cast<int>(n);
    } else if (argument == "--seconds") {
      auto v = value();
      char* end = nullptr;
      double s = v ? std::strtod(v->c_str(), &end) : 0;
      if (!v || *end != '\0' || !std::isfinite(s) || s < 0) return std::nullopt;
      options.seconds = s;
    } else if (!argument.starts_with("-") && !bundleGiven) {
      options.bundle = argument;
      bundleGiven = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The standard application icon: a plain tile with a generic application mark.
void drawStandardIcon(CGContext& context, double size) {
  cairo_t* cr = context.cairo();
  double inset = size * 0.1, side = size - 2 * inset, radius = side * 0.225;
  cairo_new_path(cr);
  cairo_arc(cr, inset + side - radius, inset + side - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, inset + radius, inset + side - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, inset + radius, inset + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_arc(cr, inset + side - radius, inset + radius, radius, 3 * M_PI / 2, 2 * M_PI);
  cairo_close_path(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, inset + side, 0, inset);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.93, 0.93, 0.95);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.74, 0.75, 0.78);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  // Four small squares: the generic mark of an application.
  double cell = side * 0.2, gap = side * 0.07, origin = size / 2 - cell - gap / 2;
  cairo_set_source_rgb(cr, 0.45, 0.46, 0.5);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      double x = origin + column * (cell + gap), y = origin + row * (cell + gap), r = cell * 0.2;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + cell - r, y + r, r, -M_PI / 2, 0);
      cairo_arc(cr, x + cell - r, y + cell - r, r, 0, M_PI / 2);
      cairo_arc(cr, x + r, y + cell - r, r, M_PI / 2, M_PI);
      cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
    }
  }
  cairo_fill(cr);
}

bool writePicture(const NSDockTile& tile, int size, const std::string& output) {
  CGBitmapCanvas canvas(size, size);
  if (!canvas.isValid()) return false;
  cairo_scale(canvas.context().cairo(), size / tile.size().width, size / tile.size().height);
  if (!tile.drawContent(canvas.context())) drawStandardIcon(canvas.context(), tile.size().width);
  auto png = canvas.pngData();
  if (!png) return false;
  try {
    FileSystem::writeAtomically(output, *png);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorvel-dock: %s: %s\n", output.c_str(), error.what());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool help = false;
  auto options = parse(argc, argv, help);
  if (help) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (!options) {
    std::fputs(usage, stderr);
    return 2;
  }
  auto bundle = NSBundle::bundleWithPath(options->bundle);
  if (!bundle) {
    std::fprintf(stderr, "quorvel-dock: %s: no such plug-in bundle\n", options->bundle.c_str());
    return 1;
  }
  auto object = bundle->instantiatePrincipalClass();
  auto plugin = std::dynamic_pointer_cast<NSDockTilePlugIn>(object);
  if (!plugin) {
    std::fprintf(stderr, "quorvel-dock: %s: cannot create the principal class %s\n", options->bundle.c_str(),
                 bundle->principalClassName().value_or("(none)").c_str());
    return 1;
  }

  auto tile = std::make_shared<NSDockTile>(NSSize{static_cast<double>(options->size), static_cast<double>(options->size)});
  std::size_t written = 0;
  bool failed = false;
  tile->setDisplayHandler([&](NSDockTile& t) {
    if (writePicture(t, options->size, options->output)) ++written;
    else failed = true;
    if (options->once || failed) NSRunLoop::main().stop();
  });
  plugin->setDockTile(tile);

  auto& loop = NSRunLoop::main();
  double seconds = options->seconds.value_or(options->once ? 10.0 : INFINITY);
  if (!(options->once && written > 0) && !failed) loop.runUntil(loop.now() + seconds);
  object.reset();
  plugin.reset();
  if (failed) return 1;
  if (options->once && written == 0) {
    std::fprintf(stderr, "quorvel-dock: the tile was not redisplayed within %g seconds\n", seconds);
    return 1;
  }
  return 0;
}
