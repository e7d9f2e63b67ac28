#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native {
namespace {

Native forget_profile(const std::string& ssid) {
    if (ssid.empty()) {
        return Native::err("SSID required");
    }
    auto bus = SystemBus::open();
    if (!bus) {
        return bus_failure(k_bus_unavailable, bus.error());
    }
    auto path = find_saved(*bus, ssid);
    if (!path) {
        return Native::err("No saved network named " + ssid);
    }
    auto profile = NmSettingsConnectionProxy::create(*bus, *path);
    if (!profile) {
        return bus_failure("Failed: ", profile.error());
    }
    if (auto deleted = profile->delete_profile(); !deleted) {
        return bus_failure("Failed: ", deleted.error());
    }
    return Native::ok("Forgot " + ssid);
}

}  // namespace

NativeTask forget_network(runtime::Runtime& runtime, std::string ssid) {
    // Captured by reference: g++ 12 destroys the by-value captures of a lambda handed to a
    // coroutine twice.
    co_return co_await runtime.spawn_blocking([&ssid] { return forget_profile(ssid); });
}

}  // namespace devodiz::commands::linux_native
