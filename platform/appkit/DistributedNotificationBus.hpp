// The distributed notification center between processes: a post is the broadcast signal
// NotificationPosted(s name) on the session bus, and each observed name is one match on arg0, so a
// process only wakes for the names it observes.
#pragma once

namespace DistributedNotificationBus {

inline constexpr const char* path = "/app/quorvel/DistributedNotificationCenter";
inline constexpr const char* interface = "app.quorvel.DistributedNotificationCenter";
inline constexpr const char* member = "NotificationPosted";

// Installs the transport on the default distributed center and starts the session bus.
void connect();

}  // namespace DistributedNotificationBus
