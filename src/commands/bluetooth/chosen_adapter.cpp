#include "commands/bluetooth/chosen_adapter.hpp"

#include "commands/bluetooth/bluetooth_texts.hpp"
#include "commands/bluetooth/bluez_lookups.hpp"

namespace devodiz::commands::bluetooth {

std::expected<BluezAdapterProxy, linux_native::dbus::Native> chosen_adapter(SystemBus& bus) {
    const auto path = bt_adapter(bus);
    if (!path) {
        return std::unexpected(linux_native::dbus::Native::err(k_no_adapter));
    }
    auto adapter = BluezAdapterProxy::create(bus, *path);
    if (!adapter) {
        return std::unexpected(bus_failure(k_adapter_error, adapter.error()));
    }
    return std::move(*adapter);
}

}  // namespace devodiz::commands::bluetooth
