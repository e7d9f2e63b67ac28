#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_commands.hpp"
#include "commands/bluetooth/bluetooth_operations.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/bluez_lookups.hpp"
#include "commands/bluetooth/device_json.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::bluetooth {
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

NativeTask native::device_info(runtime::Runtime& runtime, std::string mac) {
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

DeviceTask device_info(DeviceContext context, nlohmann::json args) {
    // A `name` passes the presence check, but the device is looked up by `mac` alone.
    std::string mac = mac_text(args);
    if (mac.empty() && !name_given(args)) {
        co_return device_response(false, k_provide_mac_or_name);
    }
    co_return (co_await native::device_info(context.runtime, std::move(mac))).to_record();
}

}  // namespace devodiz::commands::bluetooth
