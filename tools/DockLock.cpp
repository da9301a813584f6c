#include "tools/DockLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace DockLock {

Result acquire(std::string& path) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || *runtime != '/') return Result::unavailable;
  path = std::string(runtime) + "/quorvel-dock.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::heldByAnother : Result::unavailable;
  }
  return Result::acquired;  // the descriptor stays open, and the lock held, until exit
}

}  // namespace DockLock
