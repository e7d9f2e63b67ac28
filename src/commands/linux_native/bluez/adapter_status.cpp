#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/chosen_adapter.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native::bluez {

NativeTask bluetooth_status(runtime::Runtime& runtime) {
    const BusWork work = [](SystemBus& bus) -> Native {
        auto adapter = chosen_adapter(bus);
        if (!adapter) {
            return std::move(adapter.error());
        }
        // Unreadable values are reported as off and empty, not as a failure.
        const bool powered = adapter->powered().value_or(false);
        const std::string address = adapter->address().value_or("");
        return Native::ok(std::string("Bluetooth is ") + (powered ? "ON" : "OFF"),
                          nlohmann::json{{"address", address}, {"powered", powered}});
    };
    co_return co_await with_system_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
