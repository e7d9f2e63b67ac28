#pragma once

#include "commands/linux_native/bus_work.hpp"

namespace devodiz::commands::bluetooth {

using linux_native::BusWork;
using linux_native::Native;
using linux_native::NativeTask;
using linux_native::SystemBus;

/// BlueZ work of one command on the Bluetooth lane (see `linux_native::with_system_bus`).
inline NativeTask with_system_bus(runtime::Runtime& runtime, const BusWork& work) {
    return linux_native::with_system_bus(runtime, linux_native::k_bluez, work);
}

}  // namespace devodiz::commands::bluetooth
