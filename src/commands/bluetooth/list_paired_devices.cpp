#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask list_paired_devices(DeviceContext context, nlohmann::json) {
    // Reads nothing from `args`.
    co_return (co_await linux_native::bluez::list_paired_devices(context.runtime)).to_record();
}

}  // namespace devodiz::commands::bluetooth
