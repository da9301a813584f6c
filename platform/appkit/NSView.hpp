// Views: a frame in the superview's bottom-left coordinates, an autoresizing mask, and drawing.
#pragma once

#include <memory>

#include "platform/appkit/Graphics.hpp"
#include "platform/appkit/NSObject.hpp"

class NSImage;

enum NSAutoresizingMaskOptions : unsigned {
  NSViewNotSizable = 0,
  NSViewMinXMargin = 1,
  NSViewWidthSizable = 2,
  NSViewMaxXMargin = 4,
  NSViewMinYMargin = 8,
  NSViewHeightSizable = 16,
  NSViewMaxYMargin = 32,
};

enum NSImageScaling : unsigned {
  NSImageScaleProportionallyDown = 0,
  NSImageScaleAxesIndependently = 1,
  NSImageScaleNone = 2,
  NSImageScaleProportionallyUpOrDown = 3,
};

class NSView : public NSObject {
 public:
  explicit NSView(NSRect frame) : frame_(frame) {}
  ~NSView() override;

  NSRect frame() const { return frame_; }
  void setFrame(NSRect frame) { frame_ = frame; }
  NSRect bounds() const { return {{0, 0}, frame_.size}; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }

  // The superview changed size from old to new: follow the mask's flexible dimensions.
  void resizeWithOldSuperviewSize(NSSize oldSize, NSSize newSize);

  // Draws the view's bounds; the context's origin is the view's bottom-left corner.
  virtual void drawRect(CGContext& context, NSRect dirtyRect);

 private:
  NSRect frame_;
  unsigned autoresizingMask_ = NSViewNotSizable;
};

class NSImageView : public NSView {
 public:
  using NSView::NSView;
  std::shared_ptr<NSImage> image() const { return image_; }
  void setImage(std::shared_ptr<NSImage> image) { image_ = std::move(image); }
  NSImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(NSImageScaling scaling) { scaling_ = scaling; }

  // Where the image lands in the bounds, centred, as the scaling says.
  NSRect imageRect() const;
  void drawRect(CGContext& context, NSRect dirtyRect) override;

 private:
  std::shared_ptr<NSImage> image_;
  NSImageScaling scaling_ = NSImageScaleProportionallyDown;
};
