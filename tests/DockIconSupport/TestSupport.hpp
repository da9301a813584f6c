// A private folder per test, removed afterwards, and small file helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/appkit/CFPreferences.hpp"
#include "platform/appkit/PropertyList.hpp"
#include "platform/appkit/UserDatabase.hpp"

struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dockicon-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& relative) const { return (path / relative).string(); }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A home folder whose global preferences the test controls, standing in for the user database.
struct PreferencesHome {
  TemporaryFolder home;
  PreferencesHome() { UserDatabase::replaceEntryForTesting(std::optional<std::string>(home.path.string())); }
  ~PreferencesHome() { UserDatabase::replaceEntryForTesting(std::nullopt); }
  void set(const PropertyListDictionary& values, bool binary = false) const {
    writeFile(CFPreferences::globalDomainPath(home.path.string()),
              binary ? PropertyList::binary(values) : PropertyList::xml(values));
    CFPreferencesSynchronize(kCFPreferencesAnyApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
  }
};
