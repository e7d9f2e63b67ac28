#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask device_info(DeviceContext context, nlohmann::json args) {
    // A `name` passes the presence check, but the device is looked up by `mac` alone.
    std::string mac = mac_text(args);
    if (mac.empty() && !name_given(args)) {
        co_return device_response(false, k_provide_mac_or_name);
    }
    co_return (co_await linux_native::bluez::device_info(context.runtime, std::move(mac)))
        .to_record();
}

}  // namespace devodiz::commands::bluetooth
