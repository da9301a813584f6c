// Draws the Dock icon artwork: the shape mask and, for each of the four artwork variants, the
// overlay drawn over the tint, the shadow region and the untinted original.
//   quorvel-artwork [--size N] OUTPUT_FOLDER
// or the application's standard icon (the current artwork's light original) in an icon theme,
// drawn at each size rather than scaled, as <N>x<N>/apps/NAME.png:
//   quorvel-artwork --icon NAME THEME_FOLDER
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FileSystem.hpp"

namespace {

struct Point {
  double x, y;
};

struct Variant {
  const char* name;
  bool dark;
  bool classic;
};

constexpr std::array<Variant, 4> variants{{
    {"Default", false, false}, {"Dark", true, false}, {"Classic-Default", false, true}, {"Classic-Dark", true, true}}};

// All drawing is in a 1024-unit square, y downwards.
constexpr double sheetLeft = 282, sheetTop = 196, sheetRight = 702, sheetBottom = 786, fold = 118;
constexpr double shadowLength = 700;

std::vector<Point> penOutline(bool classic) {
  // A pen lying from the lower left (nib on the page) to the upper right.
  double length = classic ? 520 : 500, width = classic ? 64 : 74;
  Point tip{classic ? 418.0 : 430.0, classic ? 706.0 : 690.0};
  double angle = -M_PI / 4;
  double c = std::cos(angle), s = std::sin(angle);
  auto at = [&](double along, double across) { return Point{tip.x + along * c - across * s, tip.y + along * s + across * c}; };
  double nib = 96;
  return {at(0, 0), at(nib, -width / 2), at(length, -width / 2), at(length + (classic ? 0 : 18), 0),
          at(length, width / 2), at(nib, width / 2)};
}

std::vector<Point> hull(std::vector<Point> points) {
  std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Point> h(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
    h[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
    h[k++] = points[i];
  }
  h.resize(k - 1);
  return h;
}

// A shape and its long shadow towards the lower right.
std::vector<Point> swept(const std::vector<Point>& shape) {
  std::vector<Point> all = shape;
  for (auto p : shape) all.push_back({p.x + shadowLength, p.y + shadowLength});
  return hull(all);
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_path(cr);
  for (auto p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

void roundedSquare(cairo_t* cr) {
  double r = 230, e = 1024;
  cairo_new_path(cr);
  cairo_arc(cr, e - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, e - r, e - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, e - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

std::vector<Point> sheetOutline() {
  return {{sheetLeft, sheetTop}, {sheetRight - fold, sheetTop}, {sheetRight, sheetTop + fold},
          {sheetRight, sheetBottom}, {sheetLeft, sheetBottom}};
}

void drawMask(cairo_t* cr) {
  roundedSquare(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

void drawShadow(cairo_t* cr, const Variant& v) {
  // Opaque next to the emblem, fading out towards the corner.
  cairo_pattern_t* fade = cairo_pattern_create_linear(480, 480, 1024, 1024);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0.9);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0.0);
  cairo_set_source(cr, fade);
  // Both shadows in one path, filled once, so that where they overlap they are not darker.
  polygon(cr, swept(sheetOutline()));
  cairo_new_sub_path(cr);
  for (auto p : swept(penOutline(v.classic))) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
}

void drawOverlay(cairo_t* cr, const Variant& v) {
  // A soft light from above over the whole tile.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, 0, 620);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, v.dark ? 0.08 : 0.18);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);

  double paper = v.dark ? 0.17 : 0.98, ink = v.dark ? 0.86 : 0.30;
  // The sheet, its folded corner and its lines of text.
  polygon(cr, sheetOutline());
  cairo_set_source_rgba(cr, paper, paper, paper, v.dark ? 0.94 : 1);
  cairo_fill(cr);
  polygon(cr, {{sheetRight - fold, sheetTop}, {sheetRight, sheetTop + fold}, {sheetRight - fold, sheetTop + fold}});
  double corner = v.dark ? 0.32 : 0.84;
  cairo_set_source_rgba(cr, corner, corner, corner, 1);
  cairo_fill(cr);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, ink, ink, ink, v.dark ? 0.75 : 0.85);
  if (v.classic) {
    // A heading mark, then ruled lines.
    cairo_set_line_width(cr, 18);
    for (double x : {346.0, 384.0}) {
      cairo_move_to(cr, x + 8, 262);
      cairo_line_to(cr, x - 8, 346);
    }
    for (double y : {288.0, 322.0}) {
      cairo_move_to(cr, 326, y);
      cairo_line_to(cr, 412, y);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 22);
    cairo_move_to(cr, 444, 304);
    cairo_line_to(cr, 560, 304);
    cairo_stroke(cr);
  } else {
    cairo_set_line_width(cr, 40);
    cairo_move_to(cr, 340, 300);
    cairo_line_to(cr, 520, 300);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 24);
  const double widths[] = {300, 270, 300, 180, 240};
  for (int i = 0; i < 5; ++i) {
    double y = 400 + i * 72;
    cairo_move_to(cr, 340, y);
    cairo_line_to(cr, 340 + widths[i], y);
  }
  cairo_stroke(cr);

  // The pen, with a band near its end and a darker nib.
  auto pen = penOutline(v.classic);
  double body = v.dark ? 0.93 : 0.16;
  polygon(cr, pen);
  cairo_set_source_rgba(cr, body, body, body, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, v.dark ? 0 : 1, v.dark ? 0 : 1, v.dark ? 0 : 1, 0.25);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  polygon(cr, {pen[0], pen[1], pen[5]});
  double nib = v.dark ? 0.55 : 0.62;
  cairo_set_source_rgba(cr, nib, nib, nib, 1);
  cairo_fill(cr);
  double band = v.classic ? 0.5 : 0.42;
  Point a = pen[1], b = pen[2], c = pen[4], d = pen[5];
  auto mix = [](Point p, Point q, double t) { return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; };
  polygon(cr, {mix(a, b, band), mix(a, b, band + 0.08), mix(d, c, band + 0.08), mix(d, c, band)});
  cairo_set_source_rgba(cr, v.dark ? 0.6 : 0.75, v.dark ? 0.6 : 0.75, v.dark ? 0.6 : 0.75, 1);
  cairo_fill(cr);
}

// The untinted icon: a fixed colour under the same shadow and overlay.
void drawOriginal(cairo_t* cr, const Variant& v, cairo_surface_t* overlay, cairo_surface_t* shadow,
                  cairo_surface_t* mask, double scale) {
  cairo_push_group(cr);
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, 1024);
  if (v.dark) {
    cairo_pattern_add_color_stop_rgb(base, 0, 0.20, 0.25, 0.36);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.09, 0.11, 0.18);
  } else if (v.classic) {
    cairo_pattern_add_color_stop_rgb(base, 0, 0.36, 0.62, 0.42);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.16, 0.40, 0.27);
  } else {
    cairo_pattern_add_color_stop_rgb(base, 0, 0.42, 0.58, 0.96);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.20, 0.33, 0.78);
  }
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);
  // The layers are in device pixels.
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_set_source_rgb(cr, v.dark ? 0.04 : 0.10, v.dark ? 0.05 : 0.16, v.dark ? 0.09 : 0.40);
  cairo_mask_surface(cr, shadow, 0, 0);
  cairo_set_source_surface(cr, overlay, 0, 0);
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  cairo_save(cr);
  cairo_scale(cr, 1 / scale, 1 / scale);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_restore(cr);
}

struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas(int size) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)), cr(cairo_create(surface)) {
    cairo_scale(cr, size / 1024.0, size / 1024.0);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

bool save(const Canvas& canvas, const std::string& folder, const std::string& name) {
  std::string path = FileSystem::appendingPathComponent(folder, name + ".png");
  std::string temporary = path + ".partial";
  cairo_surface_flush(canvas.surface);
  if (cairo_surface_write_to_png(canvas.surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS ||
      std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "quorvel-artwork: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The sizes an icon theme is looked up in; docks pick the folder of the size they draw.
constexpr std::array<int, 9> iconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

bool drawStandardIcon(const std::string& name, const std::string& theme) {
  bool ok = true;
  for (int size : iconSizes) {
    Canvas mask(size), overlay(size), shadow(size), original(size);
    drawMask(mask.cr);
    drawOverlay(overlay.cr, variants[0]);
    drawShadow(shadow.cr, variants[0]);
    cairo_surface_flush(mask.surface);
    cairo_surface_flush(overlay.surface);
    cairo_surface_flush(shadow.surface);
    drawOriginal(original.cr, variants[0], overlay.surface, shadow.surface, mask.surface, size / 1024.0);
    std::string folder = theme + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    FileSystem::createDirectories(folder);
    ok = save(original, folder, name) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 1024;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--icon" && i + 2 < argc) {
      return drawStandardIcon(argv[i + 1], argv[i + 2]) ? 0 : 1;
    } else if (argument == "--size" && i + 1 < argc) {
      size = std::atoi(argv[++i]);
    } else if (argument == "--help") {
      std::puts("usage: quorvel-artwork [--size N] OUTPUT_FOLDER");
      return 0;
    } else if (folder.empty() && !argument.starts_with("-")) {
      folder = argument;
    } else {
      std::fprintf(stderr, "usage: quorvel-artwork [--size N] OUTPUT_FOLDER\n");
      return 2;
    }
  }
  if (folder.empty() || size < 16 || size > 4096) {
    std::fprintf(stderr, "usage: quorvel-artwork [--size N] OUTPUT_FOLDER\n");
    return 2;
  }
  FileSystem::createDirectories(folder);
  double scale = size / 1024.0;
  Canvas mask(size);
  drawMask(mask.cr);
  bool ok = save(mask, folder, "Mask");
  for (const auto& v : variants) {
    Canvas overlay(size), shadow(size), original(size);
    drawOverlay(overlay.cr, v);
    drawShadow(shadow.cr, v);
    cairo_surface_flush(overlay.surface);
    cairo_surface_flush(shadow.surface);
    drawOriginal(original.cr, v, overlay.surface, shadow.surface, mask.surface, scale);
    std::string base = v.name;
    ok = save(overlay, folder, base + "-Overlay") && save(shadow, folder, base + "-Shadow") &&
         save(original, folder, base + "-Original") && ok;
  }
  return ok ? 0 : 1;
}
