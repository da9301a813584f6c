#include "DockIconSupport/DockIconAppearance.hpp"

#include <string>

#include "platform/appkit/CFPreferences.hpp"

namespace {

std::optional<std::string> globalString(std::string_view key) {
  auto value = CFPreferencesCopyValue(key, kCFPreferencesAnyApplication, kCFPreferencesCurrentUser,
                                      kCFPreferencesAnyHost);
  if (!value) return std::nullopt;
  if (auto text = std::get_if<std::string>(&*value)) return *text;
  return std::nullopt;
}

}  // namespace

bool DockIconAppearance::systemIsDark() { return globalString("AppleInterfaceStyle") == "Dark"; }

DockIconAppearance DockIconAppearance::resolve(std::optional<std::string_view> theme, bool systemIsDark) {
  if (!theme || *theme == "RegularLight") return regular(false);
  if (*theme == "RegularDark") return regular(true);
  if (*theme == "RegularAutomatic") return regular(systemIsDark);
  return system();
}

DockIconAppearance DockIconAppearance::current(bool systemIsDark) {
  CFPreferencesSynchronize(kCFPreferencesAnyApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
  auto theme = globalString("AppleIconAppearanceTheme");
  return resolve(theme ? std::optional<std::string_view>(*theme) : std::nullopt, systemIsDark);
}

std::optional<bool> DockIconAppearance::regularIsDark() const {
  if (auto r = std::get_if<Regular>(&value)) return r->isDark;
  return std::nullopt;
}
