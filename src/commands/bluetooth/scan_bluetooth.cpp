#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/registry.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask scan_bluetooth(DeviceContext context, nlohmann::json args) {
    const auto wait = scan_wait(args);
    co_return (co_await linux_native::bluez::scan_bluetooth(context.runtime, wait)).to_record();
}

}  // namespace devodiz::commands::bluetooth
