#pragma once

#include "commands/linux_native/dbus/bus_work.hpp"

namespace devodiz::commands::bluetooth {

using linux_native::dbus::BusWork;
using linux_native::dbus::Native;
using linux_native::dbus::NativeTask;
using linux_native::dbus::SystemBus;

/// BlueZ work of one command on the Bluetooth lane (see `linux_native::with_system_bus`).
inline NativeTask with_system_bus(runtime::Runtime& runtime, const BusWork& work) {
    return linux_native::dbus::with_system_bus(runtime, linux_native::dbus::k_bluez, work);
}

}  // namespace devodiz::commands::bluetooth
