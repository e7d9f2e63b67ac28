#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native {
namespace {

Native disconnect_device() {
    auto bus = SystemBus::open();
    if (!bus) {
        return bus_failure(k_bus_unavailable, bus.error());
    }
    auto device = wifi_device(*bus);
    if (!device) {
        return Native::err(k_no_wifi_device);
    }
    auto proxy = NmDeviceProxy::create(*bus, *device);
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
    co_return co_await runtime.spawn_blocking(disconnect_device);
}

}  // namespace devodiz::commands::linux_native
