#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_proxy.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace devodiz::commands::linux_native::login1 {

/// logind's object for the caller's own session ("/org/freedesktop/login1/session/auto") on a
/// command's system-bus connection, which must outlive it. Blocking: use from the blocking pool.
class LogindSessionProxy {
  public:
    /// Reads no property and sends nothing; fails only on the library's side.
    static std::expected<LogindSessionProxy, dbus::BusError> create(dbus::SystemBus& bus);

    /// `SetBrightness(subsystem, name, level)`, waiting for the reply however long it takes.
    std::expected<void, dbus::BusError> set_brightness(const std::string& subsystem,
                                                       const std::string& name,
                                                       std::uint32_t level);

  private:
    explicit LogindSessionProxy(dbus::BusProxy session) : session_(std::move(session)) {}

    dbus::BusProxy session_;
};

}  // namespace devodiz::commands::linux_native::login1
