#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_value.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <memory>
#include <vector>

namespace sdbus {
class IProxy;
class MethodCall;
}  // namespace sdbus

namespace devodiz::commands::linux_native::dbus {

struct Readiness;  // awaited_call.cpp

/// The watch of one connection's socket on the event loop its calls are awaited on. Made at the
/// first awaited call and kept with the connection, so a walk of many calls registers the socket
/// with the loop once, not once per call; a call on another executor makes its own.
struct CallWatch {
    std::shared_ptr<Readiness> ready;
};

/// Sends `message` through `proxy` and awaits its reply without blocking the thread: while the
/// peer thinks, the task waits on the connection's socket inside its event loop. Every use of the
/// connection must come from the awaiting task's executor, one thread, as `with_awaited_bus`
/// arranges. A reply still missing at `deadline` gives the library's time-out error and the call
/// is dropped (a late reply is discarded).
boost::asio::awaitable<std::expected<std::vector<BusValue>, BusError>> awaited_call(
    sdbus::IProxy& proxy, const sdbus::MethodCall& message, SystemBus::Clock::time_point deadline,
    CallWatch& watch);

}  // namespace devodiz::commands::linux_native::dbus
