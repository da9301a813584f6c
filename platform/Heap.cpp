#include "platform/Heap.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} << 20;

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

void discardHugePages(const void* begin, const void* end) { discardWhole(begin, end, hugePageSize); }

void discardPassed(const void* begin, const void* passedEnd, const void* bufferEnd) {
  auto hugePageOf = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) / hugePageSize; };
  discardHugePages(begin, passedEnd);
  const char* first = static_cast<const char*>(begin);
  const char* passed = static_cast<const char*>(passedEnd);
  if (hugePageOf(passed) != hugePageOf(first)) {
    const char* firstBoundary = first + (hugePageSize - reinterpret_cast<std::uintptr_t>(first) % hugePageSize);
    discardPages(first, firstBoundary);
  }
  if (hugePageOf(passed) == hugePageOf(bufferEnd)) {
    const char* lastBoundary = passed - reinterpret_cast<std::uintptr_t>(passed) % hugePageSize;
    discardPages(std::max(first, lastBoundary), passed);
  }
}

}  // namespace Heap
