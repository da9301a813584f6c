// The main thread's run loop: tasks posted from any thread, repeating timers with tolerance, and
// cancellable task handles. Tests may replace the clock with one they advance themselves; tasks
// posted from other threads still arrive in real time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// True on the process's initial thread, the one the Dock runs its main loop on.
bool NSIsMainThread();

// The executor check of main-thread entry points: a call from another thread is reported with the
// source location and stops the process.
void NSAssertMainThread(const char* location);

// The handle of an asynchronous task. Cancelling is advisory: the task checks isCancelled.
class TaskHandle {
 public:
  TaskHandle() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}
  void cancel() const { cancelled_->store(true); }
  bool isCancelled() const { return cancelled_->load(); }
  friend bool operator==(const TaskHandle& a, const TaskHandle& b) { return a.cancelled_ == b.cancelled_; }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

class NSRunLoop;

class NSTimer {
 public:
  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }
  double tolerance() const { return tolerance_; }
  void setTolerance(double seconds) { tolerance_ = seconds < 0 ? 0 : seconds; }
  double fireDate() const { return fireDate_; }

 private:
  friend class NSRunLoop;
  NSTimer(double interval, bool repeats, double fireDate, std::function<void(NSTimer&)> block)
      : interval_(interval), repeats_(repeats), fireDate_(fireDate), block_(std::move(block)) {}
  double interval_;
  bool repeats_;
  double fireDate_;
  double tolerance_ = 0;
  bool valid_ = true;
  std::function<void(NSTimer&)> block_;
};

class NSRunLoop {
 public:
  static NSRunLoop& main();

  // Any thread: queues the task to run on the main thread after the tasks queued before it.
  void perform(std::function<void()> task);

  // Main thread: a timer that first fires one interval from now. A timer fires at its date or up
  // to its tolerance later, so that timers due close together fire in one pass.
  std::shared_ptr<NSTimer> scheduledTimer(double interval, bool repeats, std::function<void(NSTimer&)> block);

  // Main thread: runs tasks and due timers until the loop's clock reaches the date, stop() is
  // called, or (when given) the predicate holds after a pass. With the manual clock the loop
  // never waits for time to pass: it waits at most realTimeout for tasks from other threads.
  // True when the predicate held (or, without one, when the date was reached).
  bool runUntil(double date, const std::function<bool()>& predicate = {},
                std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

  // Main thread: runs every task already queued and every due timer, without waiting; tasks
  // those tasks queue run too. Returns how many tasks and timers ran.
  std::size_t runPending();

  // Main thread: runs the oldest queued task, if any.
  bool runOneTask();

  void stop();

  // The loop's clock, in seconds.
  double now() const;
  void useManualClock();
  void useRealClock();
  void advanceClock(double seconds);

  // For tests and tools: how much is waiting.
  std::size_t queuedTaskCount() const;
  std::size_t validTimerCount() const;

 private:
  NSRunLoop() = default;
  std::optional<double> nextTimerDeadline() const;
  std::size_t fireDueTimers();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopRequested_ = false;
  std::optional<double> manualTime_;
  std::vector<std::shared_ptr<NSTimer>> timers_;  // main thread only
};

// Starts an asynchronous task on the main thread; the body receives the task's own handle to check
// for cancellation. The task runs even when cancelled before it starts.
TaskHandle NSStartMainTask(std::function<void(const TaskHandle&)> body);
