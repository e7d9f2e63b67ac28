#pragma once

// The lookups every Bluetooth command stands on. Each runs on the connection its caller opened
// (on the blocking pool) and reports no errors: a failed D-Bus step gives none or an empty list,
// so a BlueZ that is not running looks like a machine without an adapter or devices.

#include "commands/linux_native/dbus/system_bus.hpp"

#include <optional>
#include <string>
#include <vector>

namespace devodiz::commands::linux_native::bluez {

/// The object path of the adapter every command acts on: of the objects with
/// "org.bluez.Adapter1", the first in byte order of the path (hci10 before hci2). None when
/// there is none or BlueZ's object list cannot be read.
std::optional<std::string> bt_adapter(dbus::SystemBus& bus);

/// The object paths of every object with "org.bluez.Device1", under any adapter, in byte order;
/// empty when the object list cannot be read.
std::vector<std::string> bt_devices(dbus::SystemBus& bus);

/// The first device, in the order of `bt_devices`, whose `Address` equals `mac` once both are
/// upper-cased (no trimming, no other normalisation). A device whose address cannot be read
/// counts as having the empty address.
std::optional<std::string> bt_device_by_mac(dbus::SystemBus& bus, const std::string& mac);

}  // namespace devodiz::commands::linux_native::bluez
