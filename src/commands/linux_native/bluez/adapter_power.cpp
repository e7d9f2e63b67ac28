#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"
#include "commands/linux_native/bluez/chosen_adapter.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native::bluez {

NativeTask toggle_bluetooth(runtime::Runtime& runtime, bool on) {
    const BusWork work = [on](SystemBus& bus) -> Native {
        auto adapter = chosen_adapter(bus);
        if (!adapter) {
            return std::move(adapter.error());
        }
        if (auto written = adapter->set_powered(on); !written) {
            return bus_failure("Toggle failed: ", written.error());
        }
        // What was asked for: the adapter is not read back.
        return Native::ok(std::string("Bluetooth turned ") + (on ? "ON" : "OFF"));
    };
    co_return co_await with_system_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
