#include "commands/bluetooth/registry.hpp"

#include "commands/bluetooth/bluetooth_commands.hpp"

namespace devodiz::commands::bluetooth {

void register_bluetooth_commands(DeviceCommandTable& table) {
    table.emplace("bluetooth_status", bluetooth_status);
    table.emplace("toggle_bluetooth", toggle_bluetooth);
    table.emplace("scan_bluetooth", scan_bluetooth);
    table.emplace("list_paired_devices", list_paired_devices);
    table.emplace("device_info", device_info);
    table.emplace("pair_device", pair_device);
    table.emplace("connect_device", connect_device);
    table.emplace("disconnect_device", disconnect_device);
    table.emplace("remove_device", remove_device);
}

}  // namespace devodiz::commands::bluetooth
