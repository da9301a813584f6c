#include "platform/appkit/NSDockTile.hpp"

#include <cairo.h>

#include "platform/appkit/NSView.hpp"
#include "platform/appkit/RunLoop.hpp"

NSDockTile::~NSDockTile() = default;

void NSDockTile::display() {
  NSAssertMainThread("NSDockTile/display");
  ++displayCount_;
  if (displayHandler_) displayHandler_(*this);
}

void NSDockTile::setSize(NSSize size) {
  NSSize old = size_;
  size_ = size;
  if (contentView_) contentView_->resizeWithOldSuperviewSize(old, size);
}

bool NSDockTile::drawContent(CGContext& context) const {
  if (!contentView_) return false;
  NSRect frame = contentView_->frame();
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  cairo_translate(cr, frame.origin.x, frame.origin.y);
  contentView_->drawRect(context, contentView_->bounds());
  cairo_restore(cr);
  return true;
}
