// Notification centers: the process's local center and the distributed center that other
// processes post to. Both are in-process for now; a cross-process transport can feed the
// distributed one later through postNotificationName. Observers registered here are delivered on
// the main queue: posting queues one main-thread task per observer and returns.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view NSSystemColorsDidChangeNotification = "NSSystemColorsDidChangeNotification";

struct NSNotification {
  std::string name;
};

// What addObserver returns; removing it stops deliveries, also those already queued.
class NSNotificationObservation {
 public:
  const std::string& name() const { return name_; }

 private:
  friend class NSNotificationCenter;
  NSNotificationObservation(std::string name, std::function<void(const NSNotification&)> block)
      : name_(std::move(name)), block_(std::move(block)) {}
  std::string name_;
  std::function<void(const NSNotification&)> block_;
  std::atomic<bool> active_{true};
};
using NSObserverToken = std::shared_ptr<NSNotificationObservation>;

class NSNotificationCenter {
 public:
  static NSNotificationCenter& defaultCenter();

  // Observes the name from any sender; the block runs on the main thread.
  NSObserverToken addObserverForName(std::string_view name, std::function<void(const NSNotification&)> block);
  void removeObserver(const NSObserverToken& token);
  // Any thread.
  void postNotificationName(std::string_view name);
  // How many observers the name has (for tests and diagnostics).
  std::size_t observerCount(std::string_view name) const;

  virtual ~NSNotificationCenter();

 protected:
  NSNotificationCenter() = default;

 private:
  mutable std::mutex lock_;
  std::vector<NSObserverToken> observers_;
};

class NSDistributedNotificationCenter : public NSNotificationCenter {
 public:
  static NSDistributedNotificationCenter& defaultCenter();

 private:
  NSDistributedNotificationCenter() = default;
};
