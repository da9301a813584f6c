// Images whose drawing is done on demand by a handler, at the size and place they are drawn.
#pragma once

#include <functional>
#include <memory>

#include "platform/appkit/Graphics.hpp"

class NSImage {
 public:
  // The handler draws the image into the current graphics context, in the image's own bottom-left
  // coordinate space of the given size, and reports success.
  static std::shared_ptr<NSImage> imageWithSize(NSSize size, bool flipped, std::function<bool(NSRect)> drawingHandler);

  NSSize size() const { return size_; }
  bool isFlipped() const { return flipped_; }

  // Draws the whole image scaled into the rectangle of the context. Main thread.
  bool drawInRect(CGContext& context, NSRect rect) const;

 private:
  NSImage(NSSize size, bool flipped, std::function<bool(NSRect)> handler)
      : size_(size), flipped_(flipped), handler_(std::move(handler)) {}
  NSSize size_;
  bool flipped_;
  std::function<bool(NSRect)> handler_;
};
