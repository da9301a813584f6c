// Pieces of work done on helper threads and taken in order on the calling thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace OrderedWork {

// Calls `work(k)` for k from 0 below `count` on `threads` helper threads (one at least) and hands
// each result to `take(k, result)` on the calling thread, in the order of k. At most `window`
// results are made and not yet taken, so a slow taker holds few of them. `take` returns false to
// refuse a result and all after it; run then stops the helpers and returns the number of results
// accepted (`count` when all were). What `work` or `take` throws is thrown here once the helpers
// have stopped.
template <class Result, class Work, class Take>
std::size_t run(std::size_t count, std::size_t threads, std::size_t window, Work work, Take take) {
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::vector<Slot> slots(window);
  std::mutex mutex;
  std::condition_variable made, taken;
  std::size_t next = 0, taking = 0;
  bool stopped = false;

  auto helper = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      taken.wait(lock, [&] { return stopped || next == count || next < taking + window; });
      if (stopped || next == count) return;
      std::size_t k = next++;
      lock.unlock();
      Slot slot;
      try {
        slot.result.emplace(work(k));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      lock.lock();
      slots[k % window] = std::move(slot);
      made.notify_all();
    }
  };

  threads = std::max<std::size_t>(threads, 1);
  std::vector<std::thread> helpers;
  auto stop = [&] {
    {
      std::lock_guard lock(mutex);
      stopped = true;
    }
    taken.notify_all();
    for (auto& thread : helpers) thread.join();
  };
  try {
    for (std::size_t t = 0; t < threads; ++t) helpers.emplace_back(helper);
    for (std::size_t k = 0; k < count; ++k) {
      Slot slot;
      {
        std::unique_lock lock(mutex);
        Slot& ready = slots[k % window];
        made.wait(lock, [&] { return ready.result || ready.failure; });
        slot = std::move(ready);
        ready = Slot{};
        taking = k + 1;  // its slot is free for the result `window` places on
      }
      taken.notify_all();
      if (slot.failure) std::rethrow_exception(slot.failure);
      if (!take(k, *slot.result)) {
        stop();
        return k;
      }
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
  return count;
}

}  // namespace OrderedWork
