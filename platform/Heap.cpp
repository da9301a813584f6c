#include "platform/Heap.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// jemalloc's control call, present only when the program links jemalloc.
extern "C" int mallctl(const char* name, void* oldValue, std::size_t* oldLength, void* newValue, std::size_t newLength)
    __attribute__((weak));

namespace Heap {

void releaseFreedPages() {
  // 4096 is jemalloc's MALLCTL_ARENAS_ALL: every arena at once.
  if (mallctl) mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
}

void discardPages(const void* begin, const void* end) {
  static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Only pages wholly inside the range: the pages at its ends may hold other data.
  const char* first = static_cast<const char*>(begin);
  first += (pageSize - reinterpret_cast<std::uintptr_t>(first) % pageSize) % pageSize;
  const char* last = static_cast<const char*>(end);
  last -= reinterpret_cast<std::uintptr_t>(last) % pageSize;
  if (first < last) ::madvise(const_cast<char*>(first), static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

}  // namespace Heap
