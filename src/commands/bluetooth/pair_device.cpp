#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/device_action.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask pair_device(DeviceContext context, nlohmann::json args) {
    // No pairing agent is registered and the device is neither trusted nor connected after.
    std::string mac = mac_text(args);
    if (mac.empty()) {
        co_return device_response(false, k_mac_required_by_command);
    }
    co_return (co_await linux_native::bluez::device_action(context.runtime, std::move(mac),
                                                           linux_native::bluez::DeviceAction::Pair))
        .to_record();
}

}  // namespace devodiz::commands::bluetooth
