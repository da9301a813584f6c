// Notification centers: the process's local center and the distributed center that other
// processes post to. The distributed center reaches other processes through a transport, when the
// program installs one (the session bus); without it, it is in-process only. Observers registered
// here are delivered on the main queue: posting queues one main-thread task per observer and
// returns.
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
  virtual NSObserverToken addObserverForName(std::string_view name,
                                             std::function<void(const NSNotification&)> block);
  virtual void removeObserver(const NSObserverToken& token);
  // Any thread.
  virtual void postNotificationName(std::string_view name);
  // How many observers the name has (for tests and diagnostics).
  std::size_t observerCount(std::string_view name) const;

  virtual ~NSNotificationCenter();

 protected:
  NSNotificationCenter() = default;

  mutable std::mutex lock_;
  std::vector<NSObserverToken> observers_;
};

class NSDistributedNotificationCenter : public NSNotificationCenter {
 public:
  // What carries posts between processes. Called from any thread, it must not call back into
  // the center.
  class Transport {
   public:
    virtual ~Transport() = default;
    virtual void post(const std::string& name) = 0;
    // A name gained an observer (told again for each one), or lost its last one.
    virtual void observe(const std::string& name) = 0;
    virtual void unobserve(const std::string& name) = 0;
  };

  static NSDistributedNotificationCenter& defaultCenter();

  NSObserverToken addObserverForName(std::string_view name, std::function<void(const NSNotification&)> block) override;
  void removeObserver(const NSObserverToken& token) override;
  // Delivers to this process's observers and, through the transport, to other processes.
  void postNotificationName(std::string_view name) override;
  // A post from another process: this process's observers only.
  void deliverNotificationName(std::string_view name);

  // Installs the transport for the rest of the process's life; it is told of every name observed
  // so far.
  void setTransport(Transport* transport);

 private:
  NSDistributedNotificationCenter() = default;
  std::atomic<Transport*> transport_{nullptr};
};
