#include "platform/appkit/DistributedNotificationBus.hpp"

#include <systemd/sd-bus.h>

#include <map>
#include <string>

#include "platform/appkit/NotificationCenter.hpp"
#include "platform/appkit/SessionBus.hpp"

namespace DistributedNotificationBus {
namespace {

// A match rule quotes its values with apostrophes, which cannot be escaped inside quotes.
std::string quoted(const std::string& value) {
  std::string result = "'";
  for (char c : value) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

int received(sd_bus_message* message, void*, sd_bus_error*) {
  const char* name = nullptr;
  if (sd_bus_message_read(message, "s", &name) < 0 || !name) return 0;
  // Our own posts were delivered here when they were made.
  const char* self = nullptr;
  sd_bus* bus = sd_bus_message_get_bus(message);
  if (sd_bus_get_unique_name(bus, &self) >= 0 && self && sd_bus_message_get_sender(message) &&
      std::string_view(self) == sd_bus_message_get_sender(message))
    return 0;
  NSDistributedNotificationCenter::defaultCenter().deliverNotificationName(name);
  return 0;
}

class BusTransport : public NSDistributedNotificationCenter::Transport {
 public:
  void post(const std::string& name) override {
    SessionBus::perform([name](sd_bus* bus) {
      if (bus) sd_bus_emit_signal(bus, path, interface, member, "s", name.c_str());
    });
  }

  void observe(const std::string& name) override {
    SessionBus::perform([this, name](sd_bus* bus) {
      auto& slot = matches_[name];
      if (bus && !slot) slot = addMatch(bus, name);
    });
  }

  void unobserve(const std::string& name) override {
    SessionBus::perform([this, name](sd_bus*) {
      // An observer may have come back since the request.
      if (NSDistributedNotificationCenter::defaultCenter().observerCount(name) > 0) return;
      auto found = matches_.find(name);
      if (found == matches_.end()) return;
      sd_bus_slot_unref(found->second);
      matches_.erase(found);
    });
  }

  // A new connection: the old matches went with the old one.
  void connected(sd_bus* bus) {
    for (auto& [name, slot] : matches_) {
      sd_bus_slot_unref(slot);
      slot = addMatch(bus, name);
    }
  }

 private:
  static sd_bus_slot* addMatch(sd_bus* bus, const std::string& name) {
    std::string rule = std::string("type='signal',path='") + path + "',interface='" + interface + "',member='" +
                       member + "',arg0=" + quoted(name);
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_match_async(bus, &slot, rule.c_str(), received, nullptr, nullptr) < 0) return nullptr;
    return slot;
  }

  std::map<std::string, sd_bus_slot*> matches_;  // bus thread only
};

}  // namespace

void connect() {
  static BusTransport* transport = new BusTransport();  // installed for the process's life
  static bool installed = [] {
    SessionBus::connect();
    SessionBus::addConnectionHandler([](sd_bus* bus) { transport->connected(bus); });
    NSDistributedNotificationCenter::defaultCenter().setTransport(transport);
    return true;
  }();
  (void)installed;
}

}  // namespace DistributedNotificationBus
