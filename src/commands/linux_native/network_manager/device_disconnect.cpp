#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

dbus::NativeTask disconnect_device(dbus::SystemBus& bus) {
    auto device = co_await wifi_device(bus);
    if (!device) {
        co_return dbus::Native::err(k_no_wifi_device);
    }
    auto proxy = NmDeviceProxy::create(bus, *device);
    if (!proxy) {
        co_return dbus::bus_failure("Failed: ", proxy.error());
    }
    // NetworkManager decides: the device's state is not looked at first.
    if (auto done = co_await proxy->disconnect(); !done) {
        co_return dbus::bus_failure("Failed: ", done.error());
    }
    co_return dbus::Native::ok("Disconnected");
}

}  // namespace

dbus::NativeTask disconnect_wifi(runtime::Runtime& runtime) {
    const dbus::AwaitedBusWork work = disconnect_device;
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
