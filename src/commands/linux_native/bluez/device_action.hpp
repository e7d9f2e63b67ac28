#pragma once

#include "commands/linux_native/bluez/bluez_bus_work.hpp"
#include "commands/linux_native/bluez/bluez_proxies.hpp"

#include <string>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::linux_native::bluez {

/// Pairs, connects or disconnects the device whose address is `mac` (letter case ignored) and
/// answers "Paired with {mac}", "Connected to {mac}" or "Disconnected {mac}", quoting `mac` as
/// given; never any data. An empty `mac` is answered "MAC address required" before the bus is
/// opened. Looks up no adapter and calls nothing besides the one method; on failure nothing
/// else is tried.
NativeTask device_action(runtime::Runtime& runtime, std::string mac, DeviceAction action);

}  // namespace devodiz::commands::linux_native::bluez
