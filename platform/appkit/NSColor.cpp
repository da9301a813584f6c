#include "platform/appkit/NSColor.hpp"

#include <array>
#include <cstdint>

#include "platform/appkit/CFPreferences.hpp"
#include "platform/appkit/DesktopAppearance.hpp"

namespace {

thread_local const NSAppearance* currentAppearance = nullptr;

struct AccentValues {
  std::int64_t number;
  std::array<double, 3> light;  // 8-bit sRGB
  std::array<double, 3> dark;
};

constexpr std::array<AccentValues, 8> accents{{
    {-1, {142, 142, 147}, {152, 152, 157}},  // graphite
    {0, {255, 59, 48}, {255, 69, 58}},       // red
    {1, {255, 149, 0}, {255, 159, 10}},      // orange
    {2, {255, 204, 0}, {255, 214, 10}},      // yellow
    {3, {40, 205, 65}, {50, 215, 75}},       // green
    {4, {0, 122, 255}, {10, 132, 255}},      // blue
    {5, {175, 82, 222}, {191, 90, 242}},     // purple
    {6, {255, 45, 85}, {255, 55, 95}},       // pink
}};
constexpr std::int64_t defaultAccent = 4;

// The accent the preferences file chooses; none when it chooses none.
std::optional<std::int64_t> chosenAccent() {
  auto value = CFPreferencesCopyValue("AppleAccentColor", kCFPreferencesAnyApplication, kCFPreferencesCurrentUser,
                                      kCFPreferencesAnyHost);
  if (!value) return std::nullopt;
  if (auto number = std::get_if<std::int64_t>(&*value)) return *number;
  return defaultAccent;
}

}  // namespace

std::optional<NSAppearance> NSAppearance::appearanceNamed(std::string_view name) {
  if (name == NSAppearanceNameAqua || name == NSAppearanceNameDarkAqua) return NSAppearance(std::string(name));
  return std::nullopt;
}

NSAppearance NSAppearance::currentDrawingAppearance() {
  if (currentAppearance) return *currentAppearance;
  auto style = CFPreferencesCopyValue("AppleInterfaceStyle", kCFPreferencesAnyApplication, kCFPreferencesCurrentUser,
                                      kCFPreferencesAnyHost);
  auto text = style ? std::get_if<std::string>(&*style) : nullptr;
  return NSAppearance(std::string(text && *text == "Dark" ? NSAppearanceNameDarkAqua : NSAppearanceNameAqua));
}

void NSAppearance::performAsCurrentDrawingAppearance(const std::function<void()>& block) const {
  struct Restore {
    const NSAppearance* previous;
    ~Restore() { currentAppearance = previous; }
  } restore{currentAppearance};
  currentAppearance = this;
  block();
}

NSColor NSColor::colorWithSRGBRed(double red, double green, double blue, double alpha) {
  return NSColor(Kind::sRGB, red, green, blue, alpha);
}

NSColor NSColor::controlAccentColor() { return NSColor(Kind::accent, 0, 0, 0, 1); }

std::optional<NSColor> NSColor::colorUsingColorSpace(const NSColorSpace& space) const {
  if (space != NSColorSpace::sRGBColorSpace()) return std::nullopt;
  if (kind_ == Kind::sRGB) return *this;
  auto number = chosenAccent();
  if (!number) {
    // The desktop's accent has one value for both appearances.
    if (auto desktop = DesktopAppearanceStore::shared().current().accent())
      return colorWithSRGBRed((*desktop)[0], (*desktop)[1], (*desktop)[2], 1);
    number = defaultAccent;
  }
  bool dark = NSAppearance::currentDrawingAppearance().isDark();
  for (const auto& accent : accents) {
    if (accent.number != number) continue;
    const auto& c = dark ? accent.dark : accent.light;
    return colorWithSRGBRed(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1);
  }
  return std::nullopt;
}
