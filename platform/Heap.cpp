#include "platform/Heap.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace {

// Only pages wholly inside the range: the pages at its ends may hold other data.
void discardWhole(const void* begin, const void* end, std::uintptr_t pageSize) {
  const char* first = static_cast<const char*>(begin);
  first += (pageSize - reinterpret_cast<std::uintptr_t>(first) % pageSize) % pageSize;
  const char* last = static_cast<const char*>(end);
  last -= reinterpret_cast<std::uintptr_t>(last) % pageSize;
  if (first < last) ::madvise(const_cast<char*>(first), static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

}  // namespace

namespace Heap {

void discardPages(const void* begin, const void* end) {
  static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  discardWhole(begin, end, pageSize);
}

void discardHugePages(const void* begin, const void* end) {
  constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} << 20;
  discardWhole(begin, end, hugePageSize);
}

}  // namespace Heap
