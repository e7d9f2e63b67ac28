#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_value.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"

#include <boost/asio/awaitable.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdbus {
class IProxy;
class MethodCall;
}  // namespace sdbus

namespace devodiz::commands::linux_native::dbus {

template <class T>
using BusTask = boost::asio::awaitable<std::expected<T, BusError>>;

/// One interface of one object of a bus service, on a command's own `SystemBus`. Calls and
/// property reads wait for the peer's answer until the connection's deadline; a deadline that
/// passes, like every other failure, comes back as a `BusError` (the library's time-out error).
/// Each member comes twice: blocking its thread (for work on a lane), or awaited in a task that
/// runs on the connection's event loop (`with_awaited_bus`), holding no thread while it waits.
class BusProxy {
  public:
    /// How property reads are answered.
    enum class Reads {
        each_from_the_bus,  // every read asks the peer (values that must be current, e.g. a switch)
        all_at_first_read,  // the first read fetches all properties of the interface at once
    };

    /// Fails only when a name or the object path is not valid; sends nothing.
    static std::expected<BusProxy, BusError> create(SystemBus& bus, const std::string& destination,
                                                    const std::string& path, std::string interface,
                                                    Reads reads);

    BusProxy(BusProxy&&) noexcept;
    BusProxy& operator=(BusProxy&&) noexcept;
    ~BusProxy();

    const std::string& path() const { return path_; }

    /// Appends a call's arguments to the message; writes D-Bus values directly (no variants).
    using ArgumentWriter = std::function<void(sdbus::MethodCall&)>;

    /// Calls `method` and gives the values of its reply.
    std::expected<std::vector<BusValue>, BusError> call(const std::string& method,
                                                        const ArgumentWriter& arguments = {});
    /// Reads one property; with `Reads::all_at_first_read` a property the fetched set lacks is
    /// asked for on its own.
    std::expected<BusValue, BusError> property(const std::string& name);
    /// Writes one property through the standard properties interface.
    std::expected<void, BusError> set_property(const std::string& name,
                                               const ArgumentWriter& variant_value);

    // The same, awaited without blocking.
    BusTask<std::vector<BusValue>> async_call(std::string method, ArgumentWriter arguments = {});
    BusTask<BusValue> async_property(std::string name);
    BusTask<void> async_set_property(std::string name, ArgumentWriter variant_value);

  private:
    BusProxy(std::unique_ptr<sdbus::IProxy> proxy, std::string path, std::string interface,
             Reads reads, std::shared_ptr<const SystemBus::Clock::time_point> deadline,
             std::shared_ptr<CallWatch> call_watch);
    std::expected<std::vector<BusValue>, BusError> call_on(const std::string& interface,
                                                           const std::string& method,
                                                           const ArgumentWriter& arguments);
    std::expected<BusValue, BusError> fetch_one(const std::string& name);
    BusTask<std::vector<BusValue>> async_call_on(std::string interface, std::string method,
                                                 ArgumentWriter arguments);
    BusTask<BusValue> async_fetch_one(std::string name);

    std::unique_ptr<sdbus::IProxy> proxy_;
    std::string path_;
    std::string interface_;
    Reads reads_;
    std::optional<BusValue> all_properties_;  // a{sv}, filled by the first read when caching
    std::shared_ptr<const SystemBus::Clock::time_point> deadline_;  // the connection's
    std::shared_ptr<CallWatch> call_watch_;                         // the connection's
};

/// The single value of a reply, or an error naming what was expected.
std::expected<BusValue, BusError> single_value(
    std::expected<std::vector<BusValue>, BusError> reply);

}  // namespace devodiz::commands::linux_native::dbus
