#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "commands/linux_native/nm_values.hpp"

namespace devodiz::commands::linux_native {
namespace {

/// Gateway and first address of an IPv4 configuration; empty texts for what cannot be read.
std::pair<std::string, std::string> ipv4_of(SystemBus& bus, const std::string& config_path) {
    auto config = NmIp4ConfigProxy::create(bus, config_path);
    if (!config) {
        return {"", ""};
    }
    std::string gateway = config->gateway().value_or("");
    std::string ip;
    if (auto addresses = config->address_data(); addresses && !addresses->items().empty()) {
        if (const BusValue* address = addresses->items().front().find("address")) {
            ip = ov_str(*address).value_or("");
        }
    }
    return {std::move(gateway), std::move(ip)};
}

Native read_network_info(SystemBus& bus) {
    auto device_path = wifi_device(bus);
    if (!device_path) {
        return Native::err(k_no_wifi_device);
    }
    auto device = NmDeviceProxy::create(bus, *device_path);
    if (!device) {
        return bus_failure("Device error: ", device.error());
    }
    const std::string mac = device->hw_address().value_or("");
    std::string gateway;
    std::string ip;
    if (auto config = device->ip4_config(); config && *config != nm::k_no_object) {
        std::tie(gateway, ip) = ipv4_of(bus, *config);
    }
    return Native::ok("Network info",
                      nlohmann::json{{"gateway", gateway}, {"ip", ip}, {"mac", mac}});
}

}  // namespace

NativeTask network_info(runtime::Runtime& runtime) {
    const BusWork work = read_network_info;
    co_return co_await with_system_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native
