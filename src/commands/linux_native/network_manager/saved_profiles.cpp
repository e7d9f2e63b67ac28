#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

dbus::NativeTask read_saved(dbus::SystemBus& bus) {
    auto settings = NmSettingsProxy::create(bus);
    if (!settings) {
        co_return dbus::bus_failure(k_nm_unavailable, settings.error());
    }
    // A failed listing reads as no profiles.
    const auto paths = (co_await settings->list_connections()).value_or(std::vector<std::string>{});
    nlohmann::json networks = nlohmann::json::array();
    for (const auto& path : paths) {
        auto profile = NmSettingsConnectionProxy::create(bus, path);
        if (!profile) {
            continue;
        }
        auto values = co_await profile->get_settings();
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
    co_return dbus::Native::ok(std::move(message),
                               nlohmann::json{{"networks", std::move(networks)}});
}

}  // namespace

dbus::NativeTask list_saved(runtime::Runtime& runtime) {
    const dbus::AwaitedBusWork work = read_saved;
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
