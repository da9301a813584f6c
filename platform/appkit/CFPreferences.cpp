#include "platform/appkit/CFPreferences.hpp"

#include <mutex>

#include "platform/FileSystem.hpp"
#include "platform/appkit/DesktopAppearance.hpp"
#include "platform/appkit/UserDatabase.hpp"

namespace {

bool isGlobalDomain(std::string_view application, std::string_view user, std::string_view host) {
  return application == kCFPreferencesAnyApplication && user == kCFPreferencesCurrentUser &&
         host == kCFPreferencesAnyHost;
}

class GlobalDomain {
 public:
  static GlobalDomain& shared() {
    static GlobalDomain instance;
    return instance;
  }

  std::optional<PropertyListValue> value(std::string_view key) {
    std::lock_guard guard(lock_);
    if (!loaded_) load();
    auto found = values_.find(key);
    // A key the file sets wins; the desktop fills in the rest.
    if (found == values_.end()) return DesktopAppearanceStore::shared().current().preferenceValue(key);
    return found->second;
  }

  void synchronize() {
    std::lock_guard guard(lock_);
    load();
  }

 private:
  void load() {
    loaded_ = true;
    values_.clear();
    auto home = UserDatabase::homeDirectoryOfRealUser();
    if (!home) return;
    if (auto read = PropertyList::readDictionary(CFPreferences::globalDomainPath(*home))) values_ = std::move(*read);
  }

  std::mutex lock_;
  bool loaded_ = false;
  PropertyListDictionary values_;
};

}  // namespace

std::optional<PropertyListValue> CFPreferencesCopyValue(std::string_view key, std::string_view applicationID,
                                                        std::string_view userName, std::string_view hostName) {
  if (!isGlobalDomain(applicationID, userName, hostName)) return std::nullopt;
  return GlobalDomain::shared().value(key);
}

bool CFPreferencesSynchronize(std::string_view applicationID, std::string_view userName, std::string_view hostName) {
  if (!isGlobalDomain(applicationID, userName, hostName)) return false;
  GlobalDomain::shared().synchronize();
  return true;
}

namespace CFPreferences {
std::string globalDomainPath(const std::string& home) {
  return FileSystem::appendingPathComponent(home, "Library/Preferences/.GlobalPreferences.plist");
}
}  // namespace CFPreferences
