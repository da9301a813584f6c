// A gamma-encoded sRGB colour with components nominally in 0...1.
#pragma once

#include <optional>

class NSColor;
class NSAppearance;

struct DockIconRGB {
  double red = 0;
  double green = 0;
  double blue = 0;

  // Each component finite and within 0...1 (negative zero counts as 0).
  bool isValid() const;

  // The platform colour in sRGB, resolved for the appearance (so that the accent colour takes
  // its light or dark value); none when the colour has no sRGB form. Components are taken as
  // they come, neither clamped nor validated.
  static std::optional<DockIconRGB> init(const NSColor& color, const NSAppearance& appearance);

  friend bool operator==(const DockIconRGB&, const DockIconRGB&) = default;
};
