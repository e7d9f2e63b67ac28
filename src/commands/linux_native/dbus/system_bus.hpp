#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace sdbus {
class IConnection;
class Message;
}  // namespace sdbus

namespace devodiz::commands::linux_native::dbus {

struct CallWatch;  // awaited_call.hpp

/// One connection of one command to the system bus (the address of DBUS_SYSTEM_BUS_ADDRESS, else
/// the standard one). Every call on it blocks its thread until the peer answers or the
/// connection's deadline passes, so it is used on the runtime's blocking pool, by one thread at
/// a time, and dropped when the command answers.
class SystemBus {
  public:
    using Clock = std::chrono::steady_clock;

    /// Connects and completes the bus handshake; on failure nothing is left open. Calls made
    /// through proxies on it must be answered by `deadline`.
    static std::expected<SystemBus, BusError> open(Clock::time_point deadline);

    SystemBus(SystemBus&&) noexcept;
    SystemBus& operator=(SystemBus&&) noexcept;
    ~SystemBus();

    sdbus::IConnection& connection() { return *connection_; }

    /// Moves the deadline of the calls made from now on (a later step of the same command).
    void set_deadline(Clock::time_point deadline) { *deadline_ = deadline; }
    /// Shared with the proxies built on this connection, which read it at every call.
    std::shared_ptr<const Clock::time_point> deadline() const { return deadline_; }
    /// Shared with the proxies too: the watch of the socket that the calls awaited on this
    /// connection reuse, one call after another.
    std::shared_ptr<CallWatch> call_watch() const { return call_watch_; }

    /// A watch for signals that match `rule`; `on_signal` runs inside `dispatch_pending`. The
    /// watch ends when the returned handle is dropped (before this bus).
    using SignalHandler = std::function<void(sdbus::Message&)>;
    std::expected<std::shared_ptr<void>, BusError> watch_signals(const std::string& rule,
                                                                 SignalHandler on_signal);
    /// Hands every message that has arrived to its watch. Never waits.
    void dispatch_pending();

  private:
    SystemBus(std::unique_ptr<sdbus::IConnection> connection, Clock::time_point deadline);
    std::unique_ptr<sdbus::IConnection> connection_;
    std::shared_ptr<Clock::time_point> deadline_;
    std::shared_ptr<CallWatch> call_watch_;
};

/// The time a call may still wait for `deadline`, as the library takes it: never 0 (which would
/// mean its own default), so a deadline already passed fails the call at once with the library's
/// time-out error.
std::uint64_t time_left(SystemBus::Clock::time_point deadline);  // µs

}  // namespace devodiz::commands::linux_native::dbus
