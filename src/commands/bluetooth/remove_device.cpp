#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask remove_device(DeviceContext context, nlohmann::json args) {
    std::string mac = mac_text(args);
    if (mac.empty()) {
        co_return device_response(false, k_mac_required_by_command);
    }
    co_return (co_await linux_native::bluez::remove_device(context.runtime, std::move(mac)))
        .to_record();
}

}  // namespace devodiz::commands::bluetooth
