#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native {
namespace {

Native read_saved() {
    auto bus = SystemBus::open();
    if (!bus) {
        return bus_failure(k_bus_unavailable, bus.error());
    }
    auto settings = NmSettingsProxy::create(*bus);
    if (!settings) {
        return bus_failure(k_nm_unavailable, settings.error());
    }
    // A failed listing reads as no profiles.
    const auto paths = settings->list_connections().value_or(std::vector<std::string>{});
    nlohmann::json networks = nlohmann::json::array();
    for (const auto& path : paths) {
        auto profile = NmSettingsConnectionProxy::create(*bus, path);
        if (!profile) {
            continue;
        }
        auto values = profile->get_settings();
        if (!values) {
            continue;
        }
        const auto type = profile_text(*values, "type");
        const auto name = profile_text(*values, "id");
        if (type && type->find("wireless") != std::string::npos && name) {
            networks.push_back({{"ssid", *name}});
        }
    }
    std::string message = "**Saved WiFi** (" + std::to_string(networks.size()) + " found)";
    return Native::ok(std::move(message), nlohmann::json{{"networks", std::move(networks)}});
}

}  // namespace

NativeTask list_saved(runtime::Runtime& runtime) {
    co_return co_await runtime.spawn_blocking(read_saved);
}

}  // namespace devodiz::commands::linux_native
