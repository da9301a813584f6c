#include "platform/appkit/NotificationCenter.hpp"

#include <algorithm>

#include "platform/appkit/RunLoop.hpp"

NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  static NSNotificationCenter* instance = new NSNotificationCenter();  // lives as long as the process
  return *instance;
}

NSDistributedNotificationCenter& NSDistributedNotificationCenter::defaultCenter() {
  static NSDistributedNotificationCenter* instance = new NSDistributedNotificationCenter();
  return *instance;
}

NSObserverToken NSNotificationCenter::addObserverForName(std::string_view name,
                                                         std::function<void(const NSNotification&)> block) {
  NSObserverToken token(new NSNotificationObservation(std::string(name), std::move(block)));
  std::lock_guard guard(lock_);
  observers_.push_back(token);
  return token;
}

void NSNotificationCenter::removeObserver(const NSObserverToken& token) {
  if (!token) return;
  token->active_ = false;
  std::lock_guard guard(lock_);
  std::erase(observers_, token);
}

void NSNotificationCenter::postNotificationName(std::string_view name) {
  std::vector<NSObserverToken> receivers;
  {
    std::lock_guard guard(lock_);
    for (const auto& token : observers_)
      if (token->name_ == name) receivers.push_back(token);
  }
  for (auto& token : receivers) {
    NSRunLoop::main().perform([token, notification = NSNotification{std::string(name)}] {
      if (token->active_) token->block_(notification);
    });
  }
}

std::size_t NSNotificationCenter::observerCount(std::string_view name) const {
  std::lock_guard guard(lock_);
  return static_cast<std::size_t>(
      std::count_if(observers_.begin(), observers_.end(), [&](const auto& t) { return t->name_ == name; }));
}

NSObserverToken NSDistributedNotificationCenter::addObserverForName(std::string_view name,
                                                                    std::function<void(const NSNotification&)> block) {
  auto token = NSNotificationCenter::addObserverForName(name, std::move(block));
  if (auto transport = transport_.load()) transport->observe(token->name());
  return token;
}

void NSDistributedNotificationCenter::removeObserver(const NSObserverToken& token) {
  if (!token) return;
  NSNotificationCenter::removeObserver(token);
  if (auto transport = transport_.load(); transport && observerCount(token->name()) == 0)
    transport->unobserve(token->name());
}

void NSDistributedNotificationCenter::postNotificationName(std::string_view name) {
  deliverNotificationName(name);
  if (auto transport = transport_.load()) transport->post(std::string(name));
}

void NSDistributedNotificationCenter::deliverNotificationName(std::string_view name) {
  NSNotificationCenter::postNotificationName(name);
}

void NSDistributedNotificationCenter::setTransport(Transport* transport) {
  std::vector<std::string> names;
  {
    std::lock_guard guard(lock_);
    for (const auto& token : observers_)
      if (std::find(names.begin(), names.end(), token->name()) == names.end()) names.push_back(token->name());
  }
  transport_ = transport;
  for (const auto& name : names) transport->observe(name);
}
