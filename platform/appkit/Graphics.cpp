#include "platform/appkit/Graphics.hpp"

#include <cstring>

namespace {

thread_local CGContext* current = nullptr;

std::vector<std::uint8_t> rgbaOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
  if (!data) return bytes;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    std::uint8_t* out = bytes.data() + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];  // premultiplied 0xAARRGGBB in native order
      out[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
      out[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
      out[x * 4 + 2] = static_cast<std::uint8_t>(p);
      out[x * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
    }
  }
  return bytes;
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::shared_ptr<CGDataProvider> CGDataProviderCreateWithData(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  if (!bytes) return nullptr;
  return std::make_shared<CGDataProvider>(CGDataProvider{std::move(bytes)});
}

std::shared_ptr<CGImage> CGImage::create(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                         std::size_t bitsPerPixel, std::size_t bytesPerRow,
                                         CGImageAlphaInfo alphaInfo, const CGDataProvider& provider,
                                         bool shouldInterpolate) {
  if (width == 0 || height == 0 || width > 32767 || height > 32767 || bitsPerComponent != 8 || bitsPerPixel != 32 ||
      bytesPerRow < width * 4 || alphaInfo != CGImageAlphaInfo::premultipliedLast || !provider.bytes ||
      provider.bytes->size() < bytesPerRow * (height - 1) + width * 4)
    return nullptr;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* in = provider.bytes->data();
  for (std::size_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    const std::uint8_t* source = in + y * bytesPerRow;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* p = source + x * 4;
      row[x] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(surface);
  return std::shared_ptr<CGImage>(new CGImage(surface, shouldInterpolate));
}

std::shared_ptr<CGImage> CGImage::adopt(cairo_surface_t* surface) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::shared_ptr<CGImage>(new CGImage(surface, true));
}

CGImage::~CGImage() { cairo_surface_destroy(surface_); }

std::size_t CGImage::width() const { return static_cast<std::size_t>(cairo_image_surface_get_width(surface_)); }
std::size_t CGImage::height() const { return static_cast<std::size_t>(cairo_image_surface_get_height(surface_)); }
std::vector<std::uint8_t> CGImage::premultipliedRGBA() const { return rgbaOf(surface_); }

CGContext::CGContext(cairo_t* cairo, double height) : cairo_(cairo) {
  cairo_translate(cairo_, 0, height);
  cairo_scale(cairo_, 1, -1);
}

void CGContextDrawImage(CGContext& context, NSRect rect, const CGImage& image) {
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  cairo_t* cr = context.cairo();
  cairo_save(cr);
  // Row 0 of the image goes to the top of the rectangle.
  cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
  cairo_scale(cr, rect.size.width / static_cast<double>(image.width()),
              -rect.size.height / static_cast<double>(image.height()));
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), image.shouldInterpolate() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, static_cast<double>(image.width()), static_cast<double>(image.height()));
  cairo_fill(cr);
  cairo_restore(cr);
}

CGContext* NSGraphicsContext::currentContext() { return current; }

void NSGraphicsContext::withCurrentContext(CGContext& context, const std::function<void()>& block) {
  struct Restore {
    CGContext* previous;
    ~Restore() { current = previous; }
  } restore{current};
  current = &context;
  block();
}

CGBitmapCanvas::CGBitmapCanvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cairo_(cairo_create(surface_)) {
  context_ = std::make_unique<CGContext>(cairo_, height);
}

CGBitmapCanvas::~CGBitmapCanvas() {
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
}

bool CGBitmapCanvas::isValid() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && cairo_status(cairo_) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> CGBitmapCanvas::pngData() const {
  std::string bytes;
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png_stream(surface_, appendToString, &bytes) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return bytes;
}

std::vector<std::uint8_t> CGBitmapCanvas::premultipliedRGBA() const { return rgbaOf(surface_); }
