#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"

namespace devodiz::commands::linux_native {
namespace {

NativeTask forget_profile(SystemBus& bus, std::string ssid) {
    auto path = co_await find_saved(bus, ssid);
    if (!path) {
        co_return Native::err("No saved network named " + ssid);
    }
    auto profile = NmSettingsConnectionProxy::create(bus, *path);
    if (!profile) {
        co_return bus_failure("Failed: ", profile.error());
    }
    if (auto deleted = co_await profile->delete_profile(); !deleted) {
        co_return bus_failure("Failed: ", deleted.error());
    }
    co_return Native::ok("Forgot " + ssid);
}

}  // namespace

NativeTask forget_network(runtime::Runtime& runtime, std::string ssid) {
    if (ssid.empty()) {
        co_return Native::err("SSID required");
    }
    // Captured by reference: g++ 12 destroys the by-value captures of a lambda handed to a
    // coroutine twice.
    const AwaitedBusWork work = [&ssid](SystemBus& bus) { return forget_profile(bus, ssid); };
    co_return co_await with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native
