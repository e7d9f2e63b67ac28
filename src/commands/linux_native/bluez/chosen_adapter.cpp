#include "commands/linux_native/bluez/chosen_adapter.hpp"

#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"

namespace devodiz::commands::linux_native::bluez {

std::expected<BluezAdapterProxy, dbus::Native> chosen_adapter(SystemBus& bus) {
    const auto path = bt_adapter(bus);
    if (!path) {
        return std::unexpected(dbus::Native::err(k_no_adapter));
    }
    auto adapter = BluezAdapterProxy::create(bus, *path);
    if (!adapter) {
        return std::unexpected(bus_failure(k_adapter_error, adapter.error()));
    }
    return std::move(*adapter);
}

}  // namespace devodiz::commands::linux_native::bluez
