#pragma once

#include "commands/bluetooth/bluetooth_commands.hpp"
#include "commands/device_command.hpp"

namespace devodiz::commands::bluetooth {

/// The Bluetooth commands, sorted by name; each route has a short name of its own.
inline constexpr DeviceRow k_rows[] = {
    {"bluetooth_status", bluetooth_status, "status"},
    {"connect_device", connect_device, "connect"},
    {"device_info", device_info, "info"},
    {"disconnect_device", disconnect_device, "disconnect"},
    {"list_paired_devices", list_paired_devices, "list_paired"},
    {"pair_device", pair_device, "pair"},
    {"remove_device", remove_device, "remove"},
    {"scan_bluetooth", scan_bluetooth, "scan"},
    {"toggle_bluetooth", toggle_bluetooth, "toggle"},
};
inline constexpr DeviceArea k_area{"bluetooth", "", k_rows};

}  // namespace devodiz::commands::bluetooth
