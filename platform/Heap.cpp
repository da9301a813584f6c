#include "platform/Heap.hpp"

#include <cstddef>

// jemalloc's control call, present only when the program links jemalloc.
extern "C" int mallctl(const char* name, void* oldValue, std::size_t* oldLength, void* newValue,
                       std::size_t newLength) __attribute__((weak));

namespace Heap {

void releaseFreedPages() {
  // 4096 is jemalloc's MALLCTL_ARENAS_ALL: every arena at once.
  if (mallctl) mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
}

}  // namespace Heap
