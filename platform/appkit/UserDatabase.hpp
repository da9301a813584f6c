// The user database as the desktop services see it: the entry of the process's real user id.
#pragma once

#include <optional>
#include <string>

namespace UserDatabase {

// The home folder of the real user's entry; none without an entry or without a home folder.
std::optional<std::string> homeDirectoryOfRealUser();

// Tests stand in for the database: an entry (with or without a home folder) replaces the lookup
// until it is reset with std::nullopt. The preference store follows the change.
void replaceEntryForTesting(std::optional<std::optional<std::string>> home);

}  // namespace UserDatabase
