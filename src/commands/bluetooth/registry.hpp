#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::bluetooth {

/// The Bluetooth commands, sorted by name; each route has a short name of its own. Each reads
/// its options from `args`, runs the access-layer operation of the same name (or
/// `device_action`) and answers its `Native` as the device response record, field for field;
/// none rejects the call.
// clang-format off
#define DEVODIZ_BLUETOOTH_COMMANDS(row)     \
    row(bluetooth_status, "status")         \
    row(connect_device, "connect")          \
    row(device_info, "info")                \
    row(disconnect_device, "disconnect")    \
    row(list_paired_devices, "list_paired") \
    row(pair_device, "pair")                \
    row(remove_device, "remove")            \
    row(scan_bluetooth, "scan")             \
    row(toggle_bluetooth, "toggle")
// clang-format on

DEVODIZ_BLUETOOTH_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_BLUETOOTH_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"bluetooth", "", k_rows};

}  // namespace devodiz::commands::bluetooth
