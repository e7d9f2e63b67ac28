#pragma once

#include "commands/linux_native/bus_error.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace sdbus {
class IConnection;
class Message;
}  // namespace sdbus

namespace devodiz::commands::linux_native {

/// One connection of one command to the system bus (the address of DBUS_SYSTEM_BUS_ADDRESS, else
/// the standard one). Every call on it blocks its thread until the peer answers, so it is used on
/// the runtime's blocking pool, by one thread at a time, and dropped when the command answers.
class SystemBus {
  public:
    /// Connects and completes the bus handshake; on failure nothing is left open.
    static std::expected<SystemBus, BusError> open();

    SystemBus(SystemBus&&) noexcept;
    SystemBus& operator=(SystemBus&&) noexcept;
    ~SystemBus();

    sdbus::IConnection& connection() { return *connection_; }

    /// A watch for signals that match `rule`; `on_signal` runs inside `dispatch_pending`. The
    /// watch ends when the returned handle is dropped (before this bus).
    using SignalHandler = std::function<void(sdbus::Message&)>;
    std::expected<std::shared_ptr<void>, BusError> watch_signals(const std::string& rule,
                                                                 SignalHandler on_signal);
    /// Hands every message that has arrived to its watch. Never waits.
    void dispatch_pending();

  private:
    explicit SystemBus(std::unique_ptr<sdbus::IConnection> connection);
    std::unique_ptr<sdbus::IConnection> connection_;
};

}  // namespace devodiz::commands::linux_native
