// A serial worker with a thread of its own: jobs run one at a time, in the order queued, never on
// the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorker {
 public:
  SerialWorker();
  // Lets the job under way finish, drops the jobs not started, and joins the thread.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void async(std::function<void()> job);
  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

  // Tests hold every worker of the process before its next job, to see work in flight.
  static void holdAllForTesting(bool held);
  // Jobs queued or under way on every worker of the process; tests wait for none, instead of
  // for a while, to see that nothing more happens.
  static std::size_t unfinishedJobsForTesting();

 private:
  void run();
  void dropJobs();

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};
