#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

dbus::NativeTask forget_profile(dbus::SystemBus& bus, std::string ssid) {
    auto path = co_await find_saved(bus, ssid);
    if (!path) {
        co_return dbus::Native::err("No saved network named " + ssid);
    }
    auto profile = NmSettingsConnectionProxy::create(bus, *path);
    if (!profile) {
        co_return dbus::bus_failure("Failed: ", profile.error());
    }
    if (auto deleted = co_await profile->delete_profile(); !deleted) {
        co_return dbus::bus_failure("Failed: ", deleted.error());
    }
    co_return dbus::Native::ok("Forgot " + ssid);
}

}  // namespace

dbus::NativeTask forget_network(runtime::Runtime& runtime, std::string ssid) {
    if (ssid.empty()) {
        co_return dbus::Native::err("SSID required");
    }
    // Captured by reference: g++ 12 destroys the by-value captures of a lambda handed to a
    // coroutine twice.
    const dbus::AwaitedBusWork work = [&ssid](dbus::SystemBus& bus) {
        return forget_profile(bus, ssid);
    };
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
