#pragma once

// The Bluetooth device commands. Each reads its options from `args`, runs the access-layer
// operation of the same name (or `device_action`) and answers its `Native` as the device
// response record, field for field; none rejects the call.

#include "commands/device_command.hpp"

namespace devodiz::commands::bluetooth {

DeviceTask bluetooth_status(DeviceContext context, nlohmann::json args);
DeviceTask toggle_bluetooth(DeviceContext context, nlohmann::json args);
DeviceTask scan_bluetooth(DeviceContext context, nlohmann::json args);
DeviceTask list_paired_devices(DeviceContext context, nlohmann::json args);
DeviceTask device_info(DeviceContext context, nlohmann::json args);
DeviceTask pair_device(DeviceContext context, nlohmann::json args);
DeviceTask connect_device(DeviceContext context, nlohmann::json args);
DeviceTask disconnect_device(DeviceContext context, nlohmann::json args);
DeviceTask remove_device(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::bluetooth
