#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/device_json.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native::bluez {

NativeTask list_paired_devices(runtime::Runtime& runtime) {
    const BusWork work = [](SystemBus& bus) -> Native {
        // No adapter is looked up: without BlueZ the list is simply empty.
        nlohmann::json devices = nlohmann::json::array();
        for (const auto& path : bt_devices(bus)) {
            auto record = device_json(bus, path);
            if (record && (*record)["paired"] == true) {
                devices.push_back(std::move(*record));
            }
        }
        const std::string count = std::to_string(devices.size());
        return Native::ok("**Paired Devices** (" + count + " found)",
                          nlohmann::json{{"devices", std::move(devices)}});
    };
    co_return co_await with_system_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
