#include "platform/appkit/SerialWorker.hpp"

#include <atomic>
#include <chrono>

namespace {
struct Hold {
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;
};
Hold& hold() {
  static Hold instance;
  return instance;
}
std::atomic<std::size_t> unfinishedJobs{0};
}  // namespace

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  hold().changed.notify_all();
  thread_.join();
  dropJobs();
}

void SerialWorker::dropJobs() {
  std::lock_guard guard(lock_);
  unfinishedJobs -= jobs_.size();
  jobs_.clear();
}

std::size_t SerialWorker::unfinishedJobsForTesting() { return unfinishedJobs.load(); }

void SerialWorker::async(std::function<void()> job) {
  {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
    ++unfinishedJobs;
  }
  wake_.notify_all();
}

void SerialWorker::holdAllForTesting(bool held) {
  {
    std::lock_guard guard(hold().lock);
    hold().held = held;
  }
  hold().changed.notify_all();
}

void SerialWorker::run() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
    }
    {
      std::unique_lock guard(hold().lock);
      while (hold().held) {
        hold().changed.wait_for(guard, std::chrono::milliseconds(20));
        std::lock_guard own(lock_);
        if (stopping_) return;
      }
    }
    {
      std::lock_guard guard(lock_);
      if (stopping_ || jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
    --unfinishedJobs;  // after the job, so that whatever it posted is queued by then
  }
}
