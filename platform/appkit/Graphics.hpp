// 2-D drawing over cairo: geometry, bitmap images, and drawing contexts whose user space has its
// origin at the bottom left with y growing upwards, as the desktop's drawing layer has it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct NSPoint {
  double x = 0, y = 0;
  friend bool operator==(const NSPoint&, const NSPoint&) = default;
};
struct NSSize {
  double width = 0, height = 0;
  friend bool operator==(const NSSize&, const NSSize&) = default;
};
struct NSRect {
  NSPoint origin;
  NSSize size;
  friend bool operator==(const NSRect&, const NSRect&) = default;
};

// Bytes handed to an image, shared rather than copied.
struct CGDataProvider {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};
std::shared_ptr<CGDataProvider> CGDataProviderCreateWithData(std::shared_ptr<const std::vector<std::uint8_t>> bytes);

enum class CGImageAlphaInfo { premultipliedLast };

// A bitmap image. Its pixels live in a cairo image surface.
class CGImage {
 public:
  // 8 bits per component and 32 per pixel, sRGB, RGBA with premultiplied alpha last, rows top
  // first: the only layout the plug-in uses. None when the parameters do not fit the data.
  static std::shared_ptr<CGImage> create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                         std::size_t bitsPerPixel, std::size_t bytesPerRow,
                                         CGImageAlphaInfo alphaInfo, const CGDataProvider& provider,
                                         bool shouldInterpolate);
  // Takes over a cairo ARGB32 surface.
  static std::shared_ptr<CGImage> adopt(cairo_surface_t* surface);
  ~CGImage();

  std::size_t width() const;
  std::size_t height() const;
  cairo_surface_t* surface() const { return surface_; }
  bool shouldInterpolate() const { return interpolate_; }

  // The pixels as RGBA bytes with premultiplied alpha, top row first, no gaps.
  std::vector<std::uint8_t> premultipliedRGBA() const;

 private:
  explicit CGImage(cairo_surface_t* surface, bool interpolate) : surface_(surface), interpolate_(interpolate) {}
  cairo_surface_t* surface_;
  bool interpolate_;
};

// A drawing context on a cairo context, in bottom-left user space.
class CGContext {
 public:
  // Draws into the surface, whose height in device pixels is given.
  CGContext(cairo_t* cairo, double height);
  cairo_t* cairo() const { return cairo_; }

 private:
  cairo_t* cairo_;
};

// Draws the image upright, scaled into the rectangle.
void CGContextDrawImage(CGContext& context, NSRect rect, const CGImage& image);

// The context that drawing handlers draw into, per thread.
class NSGraphicsContext {
 public:
  static CGContext* currentContext();
  // Makes the context current for the block's duration.
  static void withCurrentContext(CGContext& context, const std::function<void()>& block);
};

// An ARGB32 surface with a bottom-left context on it, and its PNG bytes.
class CGBitmapCanvas {
 public:
  CGBitmapCanvas(int width, int height);
  ~CGBitmapCanvas();
  CGBitmapCanvas(const CGBitmapCanvas&) = delete;
  CGBitmapCanvas& operator=(const CGBitmapCanvas&) = delete;
  bool isValid() const;
  CGContext& context() { return *context_; }
  cairo_surface_t* surface() const { return surface_; }
  std::optional<std::string> pngData() const;
  std::vector<std::uint8_t> premultipliedRGBA() const;

 private:
  cairo_surface_t* surface_;
  cairo_t* cairo_;
  std::unique_ptr<CGContext> context_;
};
