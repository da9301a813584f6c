#include "tools/DockStandardIcon.hpp"

#include <cmath>

namespace DockStandardIcon {

void draw(CGContext& context, double size) {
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

}  // namespace DockStandardIcon
