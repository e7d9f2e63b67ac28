#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"

namespace devodiz::commands::linux_native {
namespace {

Native disconnect_device(SystemBus& bus) {
    auto device = wifi_device(bus);
    if (!device) {
        return Native::err(k_no_wifi_device);
    }
    auto proxy = NmDeviceProxy::create(bus, *device);
    if (!proxy) {
        return bus_failure("Failed: ", proxy.error());
    }
    // NetworkManager decides: the device's state is not looked at first.
    if (auto done = proxy->disconnect(); !done) {
        return bus_failure("Failed: ", done.error());
    }
    return Native::ok("Disconnected");
}

}  // namespace

NativeTask disconnect_wifi(runtime::Runtime& runtime) {
    const BusWork work = disconnect_device;
    co_return co_await with_system_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native
