#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

std::string device_kind(const BusResult<std::uint32_t>& type) {
    if (!type) {
        return "other";
    }
    switch (*type) {
        case nm::k_type_ethernet:
            return "ethernet";
        case nm::k_type_wifi:
            return "wifi";
        case nm::k_type_bluetooth:
            return "bluetooth";
        default:
            return "other";
    }
}

dbus::NativeTask read_interfaces(dbus::SystemBus& bus) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        co_return dbus::bus_failure(k_nm_unavailable, root.error());
    }
    // A failed listing reads as no devices.
    const auto paths = (co_await root->get_devices()).value_or(std::vector<std::string>{});
    nlohmann::json interfaces = nlohmann::json::array();
    for (const auto& path : paths) {
        auto device = NmDeviceProxy::create(bus, path);
        if (!device) {
            continue;
        }
        const std::string name = (co_await device->interface_name()).value_or("");
        const std::string kind = device_kind(co_await device->device_type());
        const std::uint32_t state = (co_await device->state()).value_or(0);
        interfaces.push_back({{"active", state == nm::k_state_activated},
                              {"device", name},
                              {"state", state},
                              {"type", kind}});
    }
    std::string message = "**Interfaces** (" + std::to_string(interfaces.size()) + " found)";
    co_return dbus::Native::ok(std::move(message),
                               nlohmann::json{{"interfaces", std::move(interfaces)}});
}

}  // namespace

dbus::NativeTask list_interfaces(runtime::Runtime& runtime) {
    const dbus::AwaitedBusWork work = read_interfaces;
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
