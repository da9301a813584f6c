// Colours and named appearances. The control accent colour is dynamic: it resolves, when it is
// converted, for the current drawing appearance and the accent chosen in the global preferences
// ("AppleAccentColor": -1 graphite, 0 red, 1 orange, 2 yellow, 3 green, 4 blue, 5 purple,
// 6 pink; not a number means blue; absent means the desktop's accent when it has one, else blue). An accent number outside that list names a colour
// that has no sRGB form here, so converting it yields no colour.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view NSAppearanceNameAqua = "NSAppearanceNameAqua";
inline constexpr std::string_view NSAppearanceNameDarkAqua = "NSAppearanceNameDarkAqua";

class NSAppearance {
 public:
  // The two named appearances always exist; other names yield none.
  static std::optional<NSAppearance> appearanceNamed(std::string_view name);

  // The appearance dynamic colours resolve for on this thread: the one set by
  // performAsCurrentDrawingAppearance, else the system's (dark when "AppleInterfaceStyle" is "Dark").
  static NSAppearance currentDrawingAppearance();

  // Runs the block with this appearance current on the calling thread, then restores the previous one.
  void performAsCurrentDrawingAppearance(const std::function<void()>& block) const;

  const std::string& name() const { return name_; }
  bool isDark() const { return name_ == NSAppearanceNameDarkAqua; }

 private:
  explicit NSAppearance(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

class NSColorSpace {
 public:
  static NSColorSpace sRGBColorSpace() { return NSColorSpace(Model::sRGB); }
  friend bool operator==(const NSColorSpace&, const NSColorSpace&) = default;

 private:
  enum class Model { sRGB };
  explicit NSColorSpace(Model model) : model_(model) {}
  Model model_;
};

class NSColor {
 public:
  static NSColor colorWithSRGBRed(double red, double green, double blue, double alpha);
  static NSColor controlAccentColor();

  // The colour in the given space, resolved for the current drawing appearance; none when it has
  // no form there.
  std::optional<NSColor> colorUsingColorSpace(const NSColorSpace& space) const;

  // Components of a colour in a component space (an sRGB colour); 0 for a dynamic colour.
  double redComponent() const { return red_; }
  double greenComponent() const { return green_; }
  double blueComponent() const { return blue_; }
  double alphaComponent() const { return alpha_; }

 private:
  enum class Kind { sRGB, accent };
  NSColor(Kind kind, double r, double g, double b, double a) : kind_(kind), red_(r), green_(g), blue_(b), alpha_(a) {}
  Kind kind_;
  double red_, green_, blue_, alpha_;
};
