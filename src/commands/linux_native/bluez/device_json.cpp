#include "commands/linux_native/bluez/device_json.hpp"

#include "commands/linux_native/bluez/bluez_proxies.hpp"

namespace devodiz::commands::linux_native::bluez {

std::optional<nlohmann::json> device_json(SystemBus& bus, const std::string& path) {
    auto device = BluezDeviceProxy::create(bus, path);
    if (!device) {
        return std::nullopt;
    }
    const std::string mac = device->address().value_or("");
    std::string name = device->alias().value_or("");
    if (name.empty()) {
        name = device->name().value_or("");
    }
    if (name.empty()) {
        name = "Unknown Device";
    }
    const bool connected = device->connected().value_or(false);
    const bool paired = device->paired().value_or(false);
    const bool trusted = device->trusted().value_or(false);
    const std::string type = device->icon().value_or("");
    return nlohmann::json{{"connected", connected}, {"mac", mac},         {"name", name},
                          {"paired", paired},       {"trusted", trusted}, {"type", type}};
}

}  // namespace devodiz::commands::linux_native::bluez
