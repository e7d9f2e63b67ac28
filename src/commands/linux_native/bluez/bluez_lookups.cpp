#include "commands/linux_native/bluez/bluez_lookups.hpp"

#include "commands/linux_native/bluez/bluez_proxies.hpp"
#include "commands/linux_native/bluez/letter_case.hpp"

#include <algorithm>

namespace devodiz::commands::linux_native::bluez {
namespace {

/// The paths of the objects whose interface map holds `interface`, in byte order. Only the
/// interface names are looked at; the property values in the list are not used.
std::vector<std::string> objects_with(SystemBus& bus, const std::string& interface) {
    std::vector<std::string> paths;
    auto manager = BluezObjectManagerProxy::create(bus);
    if (!manager) {
        return paths;
    }
    auto objects = manager->get_managed_objects();
    if (!objects) {
        return paths;
    }
    for (const auto& entry : objects->items()) {
        const auto& pair = entry.items();
        if (pair.size() != 2) {
            continue;
        }
        auto path = pair[0].object_path();
        if (path && pair[1].find(interface) != nullptr) {
            paths.push_back(std::move(*path));
        }
    }
    // std::string orders by its bytes, and a path that begins another comes first.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::optional<std::string> bt_adapter(SystemBus& bus) {
    auto adapters = objects_with(bus, k_adapter_interface);
    if (adapters.empty()) {
        return std::nullopt;
    }
    return std::move(adapters.front());
}

std::vector<std::string> bt_devices(SystemBus& bus) {
    return objects_with(bus, k_device_interface);
}

std::optional<std::string> bt_device_by_mac(SystemBus& bus, const std::string& mac) {
    const std::string wanted = unicode_upper(mac);
    for (auto& path : bt_devices(bus)) {
        auto device = BluezDeviceProxy::create(bus, path);
        if (!device) {
            continue;
        }
        const std::string address = device->address().value_or("");
        if (unicode_upper(address) == wanted) {
            return std::move(path);
        }
    }
    return std::nullopt;
}

}  // namespace devodiz::commands::linux_native::bluez
