#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"

namespace devodiz::commands::linux_native {
namespace {

NativeTask disconnect_device(SystemBus& bus) {
    auto device = co_await wifi_device(bus);
    if (!device) {
        co_return Native::err(k_no_wifi_device);
    }
    auto proxy = NmDeviceProxy::create(bus, *device);
    if (!proxy) {
        co_return bus_failure("Failed: ", proxy.error());
    }
    // NetworkManager decides: the device's state is not looked at first.
    if (auto done = co_await proxy->disconnect(); !done) {
        co_return bus_failure("Failed: ", done.error());
    }
    co_return Native::ok("Disconnected");
}

}  // namespace

NativeTask disconnect_wifi(runtime::Runtime& runtime) {
    const AwaitedBusWork work = disconnect_device;
    co_return co_await with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native
