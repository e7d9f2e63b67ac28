#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/bluez_proxies.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::linux_native::bluez {

NativeTask remove_device(runtime::Runtime& runtime, std::string mac) {
    if (mac.empty()) {
        co_return Native::err(k_mac_required);
    }
    const BusWork work = [&mac](SystemBus& bus) -> Native {
        // Without an adapter every address is answered alike, known or not.
        const auto chosen = bt_adapter(bus);
        if (!chosen) {
            return Native::err(k_no_adapter);
        }
        const auto device_path = bt_device_by_mac(bus, mac);
        if (!device_path) {
            return Native::err(k_device_not_found + mac);
        }
        // BlueZ forgets a device only through the adapter it belongs to: with two adapters, the
        // first one refuses a device of the second. The chosen adapter stands in only when the
        // device does not say which adapter it has.
        std::string adapter_path = *chosen;
        if (auto device = BluezDeviceProxy::create(bus, *device_path)) {
            adapter_path = device->adapter().value_or(*chosen);
        }
        auto adapter = BluezAdapterProxy::create(bus, adapter_path);
        if (!adapter) {
            return bus_failure(k_adapter_error, adapter.error());
        }
        if (auto removed = adapter->remove_device(*device_path); !removed) {
            return bus_failure("Remove failed: ", removed.error());
        }
        return Native::ok("Removed " + mac);
    };
    co_return co_await with_action_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
