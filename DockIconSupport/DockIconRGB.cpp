#include "DockIconSupport/DockIconRGB.hpp"

#include <cmath>

#include "platform/appkit/NSColor.hpp"

namespace {
bool isUnit(double component) { return std::isfinite(component) && component >= 0 && component <= 1; }
}  // namespace

bool DockIconRGB::isValid() const { return isUnit(red) && isUnit(green) && isUnit(blue); }

std::optional<DockIconRGB> DockIconRGB::init(const NSColor& color, const NSAppearance& appearance) {
  std::optional<NSColor> converted;
  appearance.performAsCurrentDrawingAppearance(
      [&] { converted = color.colorUsingColorSpace(NSColorSpace::sRGBColorSpace()); });
  if (!converted) return std::nullopt;
  return DockIconRGB{converted->redComponent(), converted->greenComponent(), converted->blueComponent()};
}
