#include "DockIconSupport/DockIconPalette.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DockIconPalette {
namespace {

double clamp(double x) { return x <= 0 ? 0 : (x > 1 ? 1 : x); }
double smooth(double t) { return t * t * (3 - 2 * t); }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double decoded(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double encoded(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

DockIconTriple polar(double lightness, double chroma, double hue) {
  return {lightness, chroma * std::cos(hue), chroma * std::sin(hue)};
}

}  // namespace

DockIconTriple oklab(const DockIconRGB& color) {
  double r = decoded(color.red), g = decoded(color.green), b = decoded(color.blue);
  double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
  double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
  double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;
  double l_ = std::cbrt(l), m_ = std::cbrt(m), s_ = std::cbrt(s);
  return {0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_,
          1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_,
          0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_};
}

DockIconTriple linearRGB(const DockIconTriple& lab) {
  auto [L, a, b] = lab;
  double l_ = L + 0.3963377774 * a + 0.2158037573 * b;
  double m_ = L - 0.1055613458 * a - 0.0638541728 * b;
  double s_ = L - 0.0894841775 * a - 1.2914855480 * b;
  double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  return {+4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
          -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
          -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

DockIconTriple sRGB(const DockIconTriple& lab) {
  DockIconTriple linear = linearRGB(lab);
  return {encoded(clamp(linear[0])), encoded(clamp(linear[1])), encoded(clamp(linear[2]))};
}

double maximumChroma(double lightness, double hue) {
  double low = 0, high = 0.4;
  double cosine = std::cos(hue), sine = std::sin(hue);
  for (int step = 0; step < 12; ++step) {
    double mid = (low + high) / 2;
    DockIconTriple rgb = linearRGB({lightness, mid * cosine, mid * sine});
    // Points touching the gamut boundary within rounding count as inside.
    bool inside = std::min({rgb[0], rgb[1], rgb[2]}) >= -0.0005 && std::max({rgb[0], rgb[1], rgb[2]}) <= 1.0005;
    (inside ? low : high) = mid;
  }
  return low;
}

DockIconPaint paint(const DockIconRGB& color, int rows) {
  auto [L, a, b] = oklab(color);
  double C = std::sqrt(a * a + b * b);
  double h = std::atan2(b, a);

  double s = smooth(clamp((C - 0.02) / 0.03));
  double deg = std::fmod(h * 180 / std::numbers::pi + 360, 360);
  double wA = std::max(0.0, 1 - std::abs(deg - 125) / 30);
  double wB = std::max(0.0, 1 - std::abs(deg - 85) / 55);

  double k = 0.62 + 0.3 * smooth(clamp(4 * (L - 0.65)));
  double low = L - 0.26 * k;
  double high = L + 0.26 * (1 - k);
  if (high > 0.95) {
    double top = std::max(L, 0.95);
    low -= high - top;
    high = top;
  }
  if (low < 0.14) {
    double floor = L < 0.14 ? L : 0.14;
    high += floor - low;
    low = floor;
  }

  // Oranges, yellows and greens turn their hue a little in the dark end.
  double h2 = h + radians((6 * wA - 9 * wB) * s);
  double c1 = maximumChroma(low, h2);
  double c2 = maximumChroma(high, h);
  double L3 = 0.45 * low;
  double c3 = maximumChroma(L3, h2);

  double span = high - low;
  double p = span > 0 ? clamp((L - low) / span) : 0.5;
  double darkChroma = std::min(c1, 1.08 * C);
  double lightChroma = std::min(c2, 0.94 * C);

  DockIconPaint result;
  result.rowColors.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  for (int i = 0; i < rows; ++i) {
    double x = rows == 1 ? -0.08 / 0.84 : (static_cast<double>(i) / (rows - 1) - 0.08) / 0.84;
    double q = clamp(x);
    double u = 0.45 * smooth(q) + 0.55 * q;
    double w, targetChroma, targetHue;
    if (u <= p) {
      w = p == 0 ? 0 : 1 - u / p;
      targetChroma = darkChroma;
      targetHue = h2;
    } else {
      w = (u - p) / (1 - p);
      targetChroma = lightChroma;
      targetHue = h;
    }
    double Li = low + u * span;
    double Ci = C + w * (targetChroma - C);
    double delta = std::atan2(std::sin(targetHue - h), std::cos(targetHue - h));
    double hi = h + w * delta;
    Ci = std::min(Ci, maximumChroma(Li, hi));
    result.rowColors.push_back(sRGB(polar(Li, Ci, hi)));
  }
  result.shadowColor = sRGB(polar(L3, std::min(darkChroma, c3), h2));
  return result;
}

}  // namespace DockIconPalette
