#pragma once

#include "commands/linux_native/dbus/system_bus.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devodiz::commands::linux_native::bluez {

/// The Bluetooth device record of the device at `path`, read afresh from its own object:
/// `connected`, `mac`, `name`, `paired`, `trusted`, `type` (the keys sort in that order).
/// `name` is the `Alias`, else the `Name`, else "Unknown Device"; any other property that cannot
/// be read takes "" or false. None only when no handle on the object can be made.
std::optional<nlohmann::json> device_json(dbus::SystemBus& bus, const std::string& path);

}  // namespace devodiz::commands::linux_native::bluez
