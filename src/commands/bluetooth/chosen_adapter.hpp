#pragma once

#include "commands/bluetooth/bluez_proxies.hpp"
#include "commands/linux_native/dbus/native.hpp"

#include <expected>

namespace devodiz::commands::bluetooth {

/// A handle on the adapter that `bt_adapter` chooses, on `bus`; or the answer that ends the
/// command: "No Bluetooth adapter found" or "Adapter error: {}".
std::expected<BluezAdapterProxy, linux_native::dbus::Native> chosen_adapter(SystemBus& bus);

}  // namespace devodiz::commands::bluetooth
