#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/device_action.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask disconnect_device(DeviceContext context, nlohmann::json args) {
    // A `name` passes the presence check, but only `mac` names the device: a request with a
    // name alone is answered "MAC address required" by the action, before the bus is opened.
    std::string mac = mac_text(args);
    if (mac.empty() && !name_given(args)) {
        co_return device_response(false, k_provide_mac_or_name);
    }
    co_return (co_await linux_native::bluez::device_action(
                   context.runtime, std::move(mac), linux_native::bluez::DeviceAction::Disconnect))
        .to_record();
}

}  // namespace devodiz::commands::bluetooth
