#include "platform/appkit/RunLoop.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

bool NSIsMainThread() { return ::getpid() == static_cast<pid_t>(::syscall(SYS_gettid)); }

void NSAssertMainThread(const char* location) {
  if (NSIsMainThread()) return;
  std::fprintf(stderr, "%s: incorrect actor executor assumption; expected the main thread\n", location);
  std::abort();
}

void NSTimer::invalidate() {
  valid_ = false;
  block_ = nullptr;  // releases what the block holds, as the platform does
}

NSRunLoop& NSRunLoop::main() {
  static NSRunLoop instance;
  return instance;
}

void NSRunLoop::perform(std::function<void()> task) {
  {
    std::lock_guard guard(lock_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

std::shared_ptr<NSTimer> NSRunLoop::scheduledTimer(double interval, bool repeats,
                                                   std::function<void(NSTimer&)> block) {
  NSAssertMainThread("NSRunLoop/scheduledTimer");
  interval = std::max(interval, 0.0001);
  auto timer = std::shared_ptr<NSTimer>(new NSTimer(interval, repeats, now() + interval, std::move(block)));
  timers_.push_back(timer);
  return timer;
}

double NSRunLoop::now() const {
  {
    std::lock_guard guard(lock_);
    if (manualTime_) return *manualTime_;
  }
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void NSRunLoop::useManualClock() {
  std::lock_guard guard(lock_);
  if (!manualTime_) manualTime_ = 1000.0;
}

void NSRunLoop::useRealClock() {
  {
    std::lock_guard guard(lock_);
    manualTime_.reset();
  }
  wake_.notify_all();
}

void NSRunLoop::advanceClock(double seconds) {
  {
    std::lock_guard guard(lock_);
    if (manualTime_) *manualTime_ += seconds;
  }
  wake_.notify_all();
}

void NSRunLoop::stop() {
  {
    std::lock_guard guard(lock_);
    stopRequested_ = true;
  }
  wake_.notify_all();
}

std::size_t NSRunLoop::queuedTaskCount() const {
  std::lock_guard guard(lock_);
  return tasks_.size();
}

std::size_t NSRunLoop::validTimerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->isValid(); }));
}

std::optional<double> NSRunLoop::nextTimerDeadline() const {
  std::optional<double> deadline;
  for (const auto& timer : timers_)
    if (timer->isValid()) deadline = std::min(deadline.value_or(timer->fireDate_ + timer->tolerance_),
                                              timer->fireDate_ + timer->tolerance_);
  return deadline;
}

std::size_t NSRunLoop::fireDueTimers() {
  double current = now();
  // The loop sleeps until the earliest date plus tolerance and then fires every timer that is
  // due, so timers within each other's tolerance fire together.
  std::vector<std::shared_ptr<NSTimer>> due;
  for (const auto& timer : timers_)
    if (timer->isValid() && timer->fireDate_ <= current) due.push_back(timer);
  for (const auto& timer : due) {
    if (!timer->isValid()) continue;
    if (timer->repeats_) {
      while (timer->fireDate_ <= current) timer->fireDate_ += timer->interval_;
      auto block = timer->block_;  // the block may invalidate its own timer
      if (block) block(*timer);
    } else {
      auto block = timer->block_;
      timer->invalidate();
      if (block) block(*timer);
    }
  }
  std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
  return due.size();
}

bool NSRunLoop::runOneTask() {
  std::function<void()> task;
  {
    std::lock_guard guard(lock_);
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  task();
  return true;
}

std::size_t NSRunLoop::runPending() {
  NSAssertMainThread("NSRunLoop/runPending");
  std::size_t ran = 0;
  while (true) {
    std::size_t before = ran;
    while (runOneTask()) ++ran;
    ran += fireDueTimers();
    if (ran == before) return ran;
  }
}

bool NSRunLoop::runUntil(double date, const std::function<bool()>& predicate,
                         std::chrono::milliseconds realTimeout) {
  NSAssertMainThread("NSRunLoop/runUntil");
  using Clock = std::chrono::steady_clock;
  // Only a wait for a predicate is limited in real time; a plain run lasts until its date.
  std::optional<Clock::time_point> realDeadline;
  if (predicate) realDeadline = Clock::now() + realTimeout;
  {
    std::lock_guard guard(lock_);
    stopRequested_ = false;
  }
  while (true) {
    runPending();
    if (predicate && predicate()) return true;
    std::optional<double> timerDeadline = nextTimerDeadline();
    std::unique_lock guard(lock_);
    if (stopRequested_) {
      stopRequested_ = false;
      return false;
    }
    if (!tasks_.empty()) continue;
    bool manual = manualTime_.has_value();
    double current = manual ? *manualTime_ : std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (current >= date) return !predicate;
    if (realDeadline && Clock::now() >= *realDeadline) return false;
    std::optional<Clock::time_point> wakeAt = realDeadline;
    if (!manual) {
      // A far or infinite date still wakes the loop once a day, which keeps the arithmetic finite.
      double wait = std::clamp(std::min(date, timerDeadline.value_or(date)) - current, 0.0, 86400.0);
      auto point = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
      wakeAt = wakeAt ? std::min(*wakeAt, point) : point;
    }
    auto woken = [&] { return !tasks_.empty() || stopRequested_; };
    if (wakeAt) {
      wake_.wait_until(guard, *wakeAt, woken);
    } else {
      // The manual clock moves only when a test advances it, which wakes the loop.
      double seen = current;
      wake_.wait(guard, [&] { return woken() || *manualTime_ != seen; });
    }
  }
}

TaskHandle NSStartMainTask(std::function<void(const TaskHandle&)> body) {
  TaskHandle handle;
  NSRunLoop::main().perform([handle, body = std::move(body)] { body(handle); });
  return handle;
}
