#include "platform/appkit/NSView.hpp"

#include <algorithm>

#include "platform/appkit/NSImage.hpp"

NSView::~NSView() = default;

void NSView::resizeWithOldSuperviewSize(NSSize oldSize, NSSize newSize) {
  NSRect frame = frame_;
  if (autoresizingMask_ & NSViewWidthSizable) frame.size.width += newSize.width - oldSize.width;
  if (autoresizingMask_ & NSViewHeightSizable) frame.size.height += newSize.height - oldSize.height;
  frame.size.width = std::max(0.0, frame.size.width);
  frame.size.height = std::max(0.0, frame.size.height);
  frame_ = frame;
}

void NSView::drawRect(CGContext&, NSRect) {}

NSRect NSImageView::imageRect() const {
  NSRect area = bounds();
  if (!image_) return area;
  NSSize size = image_->size();
  if (size.width <= 0 || size.height <= 0) return area;
  double sx = area.size.width / size.width, sy = area.size.height / size.height;
  NSSize drawn = size;
  switch (scaling_) {
    case NSImageScaleAxesIndependently: drawn = area.size; break;
    case NSImageScaleNone: break;
    case NSImageScaleProportionallyDown: {
      double s = std::min({1.0, sx, sy});
      drawn = {size.width * s, size.height * s};
      break;
    }
    case NSImageScaleProportionallyUpOrDown: {
      double s = std::min(sx, sy);
      drawn = {size.width * s, size.height * s};
      break;
    }
  }
  return {{(area.size.width - drawn.width) / 2, (area.size.height - drawn.height) / 2}, drawn};
}

void NSImageView::drawRect(CGContext& context, NSRect) {
  if (image_) image_->drawInRect(context, imageRect());
}
