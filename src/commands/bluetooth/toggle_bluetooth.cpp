#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask toggle_bluetooth(DeviceContext context, nlohmann::json args) {
    // The state is judged before the bus is touched.
    const auto on = requested_power(args);
    if (!on) {
        co_return device_response(false, "State must be 'on' or 'off'.");
    }
    co_return (co_await linux_native::bluez::toggle_bluetooth(context.runtime, *on)).to_record();
}

}  // namespace devodiz::commands::bluetooth
