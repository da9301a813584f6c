#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/OrderedWork.hpp"

namespace {

// Later pieces finish first, so that results come out of order unless the taker orders them.
std::size_t slowFirst(std::size_t k) {
  std::this_thread::sleep_for(std::chrono::microseconds(k % 4 == 0 ? 400 : 0));
  return k * k;
}

TEST(OrderedWork, TakesEveryResultOnceInOrderWithFewAhead) {
  for (std::size_t threads : {1, 3, 8}) {
    constexpr std::size_t count = 200, window = 3;
    std::atomic<std::size_t> made{0};
    std::size_t mostAhead = 0;
    std::vector<std::size_t> taken;
    std::size_t accepted = OrderedWork::run<std::size_t>(
        count, threads, window,
        [&](std::size_t k) {
          std::size_t result = slowFirst(k);
          ++made;
          return result;
        },
        [&](std::size_t k, std::size_t& result) {
          EXPECT_EQ(result, k * k);
          taken.push_back(k);
          mostAhead = std::max(mostAhead, made.load() - taken.size());
          return true;
        });
    EXPECT_EQ(accepted, count);
    ASSERT_EQ(taken.size(), count);
    for (std::size_t k = 0; k < count; ++k) EXPECT_EQ(taken[k], k);
    EXPECT_LE(mostAhead, window) << threads << " threads";
  }
}

TEST(OrderedWork, ARefusedResultEndsTheRunAndTheWork) {
  std::atomic<std::size_t> made{0};
  std::vector<std::size_t> taken;
  std::size_t accepted = OrderedWork::run<std::size_t>(
      1000, 4, 2, [&](std::size_t k) { return ++made, slowFirst(k); },
      [&](std::size_t k, std::size_t&) {
        if (k == 5) return false;
        taken.push_back(k);
        return true;
      });
  EXPECT_EQ(accepted, 5u);
  EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_LE(made.load(), 5u + 2 + 4);  // the window and what each helper had begun
}

TEST(OrderedWork, WhatTheWorkOrTheTakerThrowsReachesTheCaller) {
  std::vector<std::size_t> taken;
  auto failingWork = [](std::size_t k) {
    if (k == 7) throw std::runtime_error("piece 7");
    return slowFirst(k);
  };
  auto record = [&](std::size_t k, std::size_t&) {
    taken.push_back(k);
    return true;
  };
  EXPECT_THROW(OrderedWork::run<std::size_t>(50, 3, 4, failingWork, record), std::runtime_error);
  EXPECT_EQ(taken.size(), 7u);  // those before the failed piece, and none after

  auto failingTaker = [](std::size_t k, std::size_t&) -> bool {
    if (k == 3) throw std::logic_error("taker");
    return true;
  };
  EXPECT_THROW(OrderedWork::run<std::size_t>(50, 3, 4, slowFirst, failingTaker), std::logic_error);
}

}  // namespace
