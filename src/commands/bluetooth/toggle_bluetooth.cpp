#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/bluetooth/bluetooth_commands.hpp"
#include "commands/bluetooth/bluetooth_operations.hpp"
#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/chosen_adapter.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::bluetooth {

NativeTask native::toggle_bluetooth(runtime::Runtime& runtime, bool on) {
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

DeviceTask toggle_bluetooth(DeviceContext context, nlohmann::json args) {
    // The state is judged before the bus is touched.
    const auto on = requested_power(args);
    if (!on) {
        co_return device_response(false, "State must be 'on' or 'off'.");
    }
    co_return (co_await native::toggle_bluetooth(context.runtime, *on)).to_record();
}

}  // namespace devodiz::commands::bluetooth
