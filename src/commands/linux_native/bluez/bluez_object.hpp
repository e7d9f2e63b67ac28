#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_value.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"
#include "runtime/work_limits.hpp"

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdbus {
class IProxy;
class MethodCall;
}  // namespace sdbus

namespace devodiz::commands::linux_native::bluez {

using dbus::BusError;
using dbus::BusValue;
using dbus::SystemBus;

template <class T>
using BusResult = std::expected<T, BusError>;

/// One interface of one BlueZ object ("org.bluez"), on a command's own `SystemBus`. Every call
/// blocks its thread until BlueZ answers or the given time limit passes, so it runs on the
/// runtime's blocking pool. Replies are read at message level (no library variants: those are
/// not safe to build on several threads at once). Every failure comes back as a `BusError`.
class BluezObject {
  public:
    /// Fails only when the object path is not valid; sends nothing.
    static BusResult<BluezObject> create(SystemBus& bus, const std::string& path,
                                         std::string interface);

    BluezObject(BluezObject&&) noexcept;
    BluezObject& operator=(BluezObject&&) noexcept;
    ~BluezObject();

    const std::string& path() const { return path_; }

    /// Appends a call's arguments to the message.
    using ArgumentWriter = std::function<void(sdbus::MethodCall&)>;

    /// Calls `method` of the interface and gives the values of its reply.
    BusResult<std::vector<BusValue>> call(const std::string& method,
                                          std::chrono::seconds time_limit,
                                          const ArgumentWriter& arguments = {});
    /// Reads one property through "org.freedesktop.DBus.Properties".
    BusResult<BusValue> property(const std::string& name);
    /// Reads every property of the interface at once (a{sv}).
    BusResult<BusValue> all_properties();
    /// Writes one property; `variant_value` appends the variant.
    BusResult<void> set_property(const std::string& name, const ArgumentWriter& variant_value);

  private:
    BluezObject(std::unique_ptr<sdbus::IProxy> proxy, std::string path, std::string interface);
    BusResult<std::vector<BusValue>> call_on(const std::string& interface,
                                             const std::string& method,
                                             std::chrono::seconds time_limit,
                                             const ArgumentWriter& arguments);

    std::unique_ptr<sdbus::IProxy> proxy_;
    std::string path_;
    std::string interface_;
};

}  // namespace devodiz::commands::linux_native::bluez
