#pragma once

#include "dbus_interceptor/notification_server.hpp"

#include <expected>
#include <memory>
#include <string>
#include <thread>

namespace sdbus {
class IConnection;
class IObject;
}  // namespace sdbus

namespace devodiz::dbus_interceptor {

/// The notification service on the session bus: a connection of its own that owns the name
/// org.freedesktop.Notifications and serves the object at /org/freedesktop/Notifications with
/// Notify, CloseNotification, GetCapabilities and GetServerInformation. Method calls are
/// answered on the connection's own thread.
class NotificationBus {
  public:
    /// Connects, serves the object and requests the name (allow replacement, replace the
    /// current owner, do not queue). Fails with the library's text, or when the name is not
    /// granted; nothing is left on the bus then.
    static std::expected<std::unique_ptr<NotificationBus>, std::string> serve(
        std::shared_ptr<NotificationServer> server);

    ~NotificationBus();
    NotificationBus(const NotificationBus&) = delete;
    NotificationBus& operator=(const NotificationBus&) = delete;

  private:
    NotificationBus() = default;

    std::unique_ptr<sdbus::IConnection> connection_;
    std::unique_ptr<sdbus::IObject> object_;  // destroyed before the connection
    std::thread loop_;                        // serves the connection's messages
};

}  // namespace devodiz::dbus_interceptor
