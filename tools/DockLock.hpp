// One Dock per user: an exclusive lock on $XDG_RUNTIME_DIR/quorvel-dock.lock, held until the
// process ends. Without a runtime folder there is no per-user place for it, and no lock.
#pragma once

#include <optional>
#include <string>

namespace DockLock {

enum class Result { acquired, heldByAnother, unavailable };

// Takes the lock for the rest of the process's life. The path is where it was looked for.
Result acquire(std::string& path);

}  // namespace DockLock
