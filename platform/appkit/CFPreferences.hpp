// The user's preference store. Only the global domain of the current user on any host exists
// here; it is the property list <home>/Library/Preferences/.GlobalPreferences.plist, <home> being
// the real user's home from the user database. Values are cached in the process until the domain
// is synchronised, which reads the file again. Keys the file does not set may come from the
// desktop's appearance (DesktopAppearance), which is always current.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/appkit/PropertyList.hpp"

inline constexpr std::string_view kCFPreferencesAnyApplication = "kCFPreferencesAnyApplication";
inline constexpr std::string_view kCFPreferencesCurrentApplication = "kCFPreferencesCurrentApplication";
inline constexpr std::string_view kCFPreferencesCurrentUser = "kCFPreferencesCurrentUser";
inline constexpr std::string_view kCFPreferencesAnyUser = "kCFPreferencesAnyUser";
inline constexpr std::string_view kCFPreferencesAnyHost = "kCFPreferencesAnyHost";
inline constexpr std::string_view kCFPreferencesCurrentHost = "kCFPreferencesCurrentHost";

// The value under key, typed as the file has it; none when absent or in a domain this store lacks.
// Safe from any thread.
std::optional<PropertyListValue> CFPreferencesCopyValue(std::string_view key, std::string_view applicationID,
                                                        std::string_view userName, std::string_view hostName);

// Re-reads the domain from its file. True when the domain exists in this store.
bool CFPreferencesSynchronize(std::string_view applicationID, std::string_view userName, std::string_view hostName);

namespace CFPreferences {
// Where the global domain lives for a home folder.
std::string globalDomainPath(const std::string& home);
}  // namespace CFPreferences
