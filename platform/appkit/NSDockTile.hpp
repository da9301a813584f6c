// The application's tile in the Dock. The plug-in sets a content view and asks for a redisplay;
// the Dock, which owns the tile, is told through its display handler and draws the picture.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/appkit/Graphics.hpp"
#include "platform/appkit/NSObject.hpp"

class NSView;

class NSDockTile : public NSObject {
 public:
  explicit NSDockTile(NSSize size) : size_(size) {}
  ~NSDockTile() override;

  NSSize size() const { return size_; }
  std::shared_ptr<NSView> contentView() const { return contentView_; }
  void setContentView(std::shared_ptr<NSView> view) { contentView_ = std::move(view); }
  // Asks the Dock to draw the tile again.
  void display();

  // The Dock's side.
  void setDisplayHandler(std::function<void(NSDockTile&)> handler) { displayHandler_ = std::move(handler); }
  std::size_t displayCount() const { return displayCount_; }
  // Resizes the tile; the content view follows its autoresizing mask.
  void setSize(NSSize size);
  // Draws the content view into a context the tile's size, or returns false when there is none
  // (the Dock then shows the standard application icon).
  bool drawContent(CGContext& context) const;

 private:
  NSSize size_;
  std::shared_ptr<NSView> contentView_;
  std::function<void(NSDockTile&)> displayHandler_;
  std::size_t displayCount_ = 0;
};
