// What giving back the passed part of a buffer gives back, and what it keeps: memory given back
// reads as zeros again, memory kept keeps its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/Heap.hpp"

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;

struct FreeMemory {
  void operator()(char* p) const { std::free(p); }
};

// Whether [from, to) MiB of the memory reads as zeros (given back) or as ones (kept).
bool zeros(const char* memory, double from, double to) {
  return std::all_of(memory + static_cast<std::size_t>(from * MiB), memory + static_cast<std::size_t>(to * MiB),
                     [](char c) { return c == 0; });
}
bool ones(const char* memory, double from, double to) {
  return std::all_of(memory + static_cast<std::size_t>(from * MiB), memory + static_cast<std::size_t>(to * MiB),
                     [](char c) { return c == 1; });
}

TEST(Heap, PassedPartGoesBackInHugePagesAndAtTheBuffersEnds) {
  // Four huge pages; the buffer runs from 1 MiB to 7.5 MiB, the rest is someone else's.
  std::unique_ptr<char, FreeMemory> memory(static_cast<char*>(std::aligned_alloc(2 * MiB, 8 * MiB)));
  ASSERT_TRUE(memory);
  char* m = memory.get();
  std::fill(m, m + 8 * MiB, char{1});
  const char* begin = m + MiB;
  const char* end = m + 15 * MiB / 2;

  // Passed into the third huge page: the head before the first boundary and the second huge
  // page go back, the third, being read, stays whole.
  Heap::discardPassed(begin, m + 17 * MiB / 4, end);
  EXPECT_TRUE(ones(m, 0, 1));
  EXPECT_TRUE(zeros(m, 1, 4));
  EXPECT_TRUE(ones(m, 4, 8));

  // Passed into the last huge page: what it has passed there goes back in small pages.
  Heap::discardPassed(begin, m + 7 * MiB, end);
  EXPECT_TRUE(ones(m, 0, 1));
  EXPECT_TRUE(zeros(m, 1, 7));
  EXPECT_TRUE(ones(m, 7, 8));
}

}  // namespace
