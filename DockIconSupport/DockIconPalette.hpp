// The colours a tint is painted with: one per pixel row of the artwork, as a vertical gradient
// through the chosen colour, and one darker colour for the artwork's shadow areas. The arithmetic
// runs in OKLab so that hue and apparent saturation hold along the gradient and every colour
// stays inside the sRGB gamut.
#pragma once

#include <array>
#include <vector>

#include "DockIconSupport/DockIconRGB.hpp"

using DockIconTriple = std::array<double, 3>;

struct DockIconPaint {
  std::vector<DockIconTriple> rowColors;  // gamma-encoded sRGB per row, row 0 first, in 0...1
  DockIconTriple shadowColor;             // gamma-encoded sRGB, in 0...1
};

namespace DockIconPalette {

// The gradient for the given number of rows (0 or more) and the shadow colour.
DockIconPaint paint(const DockIconRGB& color, int rows);

// The building blocks of paint, exposed for their tests.

// Gamma-encoded sRGB to OKLab (L, a, b).
DockIconTriple oklab(const DockIconRGB& color);
// OKLab to linear sRGB, unclamped.
DockIconTriple linearRGB(const DockIconTriple& lab);
// OKLab to gamma-encoded sRGB, each channel clamped to 0...1 before encoding.
DockIconTriple sRGB(const DockIconTriple& lab);
// The largest chroma (at most 0.4) at this lightness and hue (radians) inside the sRGB gamut,
// by twelve halvings.
double maximumChroma(double lightness, double hue);

}  // namespace DockIconPalette
