#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"
#include "commands/linux_native/bluez/device_json.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native::bluez {
namespace {

/// Four lines: the name in bold, the address as the caller gave it, connection, pairing.
std::string summary(const nlohmann::json& record, const std::string& mac) {
    const bool connected = record["connected"] == true;
    const bool paired = record["paired"] == true;
    return "**" + record["name"].get<std::string>() + "**\nMAC: " + mac +
           "\nStatus: " + (connected ? "Connected" : "Not connected") +
           "\nPaired: " + (paired ? "Yes" : "No");
}

}  // namespace

NativeTask device_info(runtime::Runtime& runtime, std::string mac) {
    if (mac.empty()) {
        co_return Native::err(k_mac_required);
    }
    const BusWork work = [&mac](SystemBus& bus) -> Native {
        const auto path = bt_device_by_mac(bus, mac);
        if (!path) {
            return Native::err(k_device_not_found + mac);
        }
        auto record = device_json(bus, *path);
        if (!record) {
            return Native::err(k_device_not_found + mac);
        }
        std::string message = summary(*record, mac);
        return Native::ok(std::move(message), std::move(*record));
    };
    co_return co_await with_system_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
