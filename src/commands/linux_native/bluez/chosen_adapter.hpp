#pragma once

#include "commands/linux_native/bluez/bluez_proxies.hpp"
#include "commands/linux_native/dbus/native.hpp"

#include <expected>

namespace devodiz::commands::linux_native::bluez {

/// A handle on the adapter that `bt_adapter` chooses, on `bus`; or the answer that ends the
/// command: "No Bluetooth adapter found" or "Adapter error: {}".
std::expected<BluezAdapterProxy, dbus::Native> chosen_adapter(SystemBus& bus);

}  // namespace devodiz::commands::linux_native::bluez
