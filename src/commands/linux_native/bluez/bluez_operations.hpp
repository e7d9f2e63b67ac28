#pragma once

// The BlueZ operations behind the Bluetooth commands. Each opens a system bus connection of its
// own, does its bus work on the runtime's blocking pool, waits on timers that hold no thread and
// answers a `Native`; none throws, and nothing is kept after it answers.

#include "commands/linux_native/bluez/bluez_bus_work.hpp"

#include <chrono>
#include <string>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::linux_native::bluez {

/// "Bluetooth is ON"/"OFF" with `address` and `powered` of the adapter (unreadable: "" and
/// false).
NativeTask bluetooth_status(runtime::Runtime& runtime);
/// Writes the adapter's `Powered` once; answers what was asked, not read back.
NativeTask toggle_bluetooth(runtime::Runtime& runtime, bool on);
/// Powers the adapter on when it is not, runs discovery for `wait`, then lists every device
/// BlueZ holds. Refused power-on and discovery calls are ignored.
NativeTask scan_bluetooth(runtime::Runtime& runtime, std::chrono::seconds wait);
/// The records of the paired devices, in object-path order.
NativeTask list_paired_devices(runtime::Runtime& runtime);
/// The Markdown summary and the record of the device whose address is `mac`.
NativeTask device_info(runtime::Runtime& runtime, std::string mac);
/// Has the device's own adapter forget the device whose address is `mac`.
NativeTask remove_device(runtime::Runtime& runtime, std::string mac);

}  // namespace devodiz::commands::linux_native::bluez
