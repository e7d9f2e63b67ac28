#pragma once

#include "commands/linux_native/dbus/bus_work.hpp"

namespace devodiz::commands::linux_native::bluez {

using dbus::BusWork;
using dbus::Native;
using dbus::NativeTask;
using dbus::SystemBus;

/// BlueZ calls carry their own limits (queries and actions); the connection's deadline is the
/// longer of the two.
inline constexpr dbus::BusArea k_bluez{runtime::Lane::bluetooth, runtime::k_bluez_action_deadline};

/// Pairing, connecting, disconnecting and removing wait on the device (a pairing on the user
/// comparing codes): they run on a lane of their own, so a few held pairings never keep the
/// status queries waiting.
inline constexpr dbus::BusArea k_bluez_actions{runtime::Lane::bluetooth_actions,
                                               runtime::k_bluez_action_deadline};

/// BlueZ work of one command on the Bluetooth lane (see `dbus::with_system_bus`).
inline NativeTask with_system_bus(runtime::Runtime& runtime, const BusWork& work) {
    return dbus::with_system_bus(runtime, k_bluez, work);
}

/// BlueZ work of one device action on the lane of actions.
inline NativeTask with_action_bus(runtime::Runtime& runtime, const BusWork& work) {
    return dbus::with_system_bus(runtime, k_bluez_actions, work);
}

}  // namespace devodiz::commands::linux_native::bluez
