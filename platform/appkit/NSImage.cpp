#include "platform/appkit/NSImage.hpp"

#include <cairo.h>

#include "platform/appkit/RunLoop.hpp"

std::shared_ptr<NSImage> NSImage::imageWithSize(NSSize size, bool flipped, std::function<bool(NSRect)> drawingHandler) {
  return std::shared_ptr<NSImage>(new NSImage(size, flipped, std::move(drawingHandler)));
}

bool NSImage::drawInRect(CGContext& context, NSRect rect) const {
  NSAssertMainThread("NSImage/drawInRect");
  if (!handler_ || size_.width <= 0 || size_.height <= 0) return false;
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
  cairo_clip(cr);
  cairo_translate(cr, rect.origin.x, rect.origin.y);
  cairo_scale(cr, rect.size.width / size_.width, rect.size.height / size_.height);
  if (flipped_) {
    cairo_translate(cr, 0, size_.height);
    cairo_scale(cr, 1, -1);
  }
  bool drawn = false;
  NSGraphicsContext::withCurrentContext(context, [&] { drawn = handler_(NSRect{{0, 0}, size_}); });
  cairo_restore(cr);
  return drawn;
}
