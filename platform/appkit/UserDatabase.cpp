#include "platform/appkit/UserDatabase.hpp"

#include <mutex>

#include "platform/FileSystem.hpp"
#include "platform/appkit/CFPreferences.hpp"

namespace UserDatabase {
namespace {

struct Replacement {
  std::mutex lock;
  std::optional<std::optional<std::string>> home;
};

Replacement& replacement() {
  static Replacement instance;
  return instance;
}

}  // namespace

std::optional<std::string> homeDirectoryOfRealUser() {
  {
    auto& r = replacement();
    std::lock_guard guard(r.lock);
    if (r.home) return *r.home;
  }
  return FileSystem::homeDirectoryOfRealUser();
}

void replaceEntryForTesting(std::optional<std::optional<std::string>> home) {
  {
    auto& r = replacement();
    std::lock_guard guard(r.lock);
    r.home = std::move(home);
  }
  CFPreferencesSynchronize(kCFPreferencesAnyApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
}

}  // namespace UserDatabase
