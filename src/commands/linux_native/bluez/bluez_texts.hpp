#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_failure.hpp"
#include "commands/linux_native/dbus/native.hpp"

#include <string>

namespace devodiz::commands::linux_native::bluez {

// The answers shared by several BlueZ operations. A prefix ending in ": " takes the D-Bus
// error's text: "{name}: {message}", "no details" standing for an empty message.
inline constexpr const char* k_no_adapter = "No Bluetooth adapter found";
inline constexpr const char* k_adapter_error = "Adapter error: ";
inline constexpr const char* k_device_error = "Device error: ";
inline constexpr const char* k_device_not_found = "Device not found: ";
// Without a full stop, on purpose: the commands that need an address (pair, remove) answer
// their own text, which has one (`bluetooth::k_mac_required_by_command`).
inline constexpr const char* k_mac_required = "MAC address required";

/// A failure answer: `prefix` and the error's text (the one helper of every bus area).
using dbus::bus_failure;

}  // namespace devodiz::commands::linux_native::bluez
