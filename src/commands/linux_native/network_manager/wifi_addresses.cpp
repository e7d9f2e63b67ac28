#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"
#include "commands/linux_native/network_manager/nm_values.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

/// Gateway and first address of an IPv4 configuration; empty texts for what cannot be read.
BusStep<std::pair<std::string, std::string>> ipv4_of(dbus::SystemBus& bus,
                                                     std::string config_path) {
    auto config = NmIp4ConfigProxy::create(bus, config_path);
    if (!config) {
        co_return std::pair<std::string, std::string>{"", ""};
    }
    std::string gateway = (co_await config->gateway()).value_or("");
    std::string ip;
    auto addresses = co_await config->address_data();
    if (addresses && !addresses->items().empty()) {
        if (const dbus::BusValue* address = addresses->items().front().find("address")) {
            ip = ov_str(*address).value_or("");
        }
    }
    co_return std::pair{std::move(gateway), std::move(ip)};
}

dbus::NativeTask read_network_info(dbus::SystemBus& bus) {
    auto device_path = co_await wifi_device(bus);
    if (!device_path) {
        co_return dbus::Native::err(k_no_wifi_device);
    }
    auto device = NmDeviceProxy::create(bus, *device_path);
    if (!device) {
        co_return dbus::bus_failure("Device error: ", device.error());
    }
    const std::string mac = (co_await device->hw_address()).value_or("");
    std::string gateway;
    std::string ip;
    auto config = co_await device->ip4_config();
    if (config && *config != nm::k_no_object) {
        std::tie(gateway, ip) = co_await ipv4_of(bus, *config);
    }
    co_return dbus::Native::ok("Network info",
                               nlohmann::json{{"gateway", gateway}, {"ip", ip}, {"mac", mac}});
}

}  // namespace

dbus::NativeTask network_info(runtime::Runtime& runtime) {
    const dbus::AwaitedBusWork work = read_network_info;
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
