#pragma once

// The Bluetooth device commands. Each reads its options from `args`, runs the access-layer
// operation of the same name (or `device_action`) and answers its `Native` as the device
// response record, field for field; none rejects the call.

#include "commands/device_command.hpp"

namespace devodiz::commands::bluetooth {

using framework::AppHandle;
using BluetoothCommandTask = boost::asio::awaitable<DeviceResult>;

BluetoothCommandTask bluetooth_status(AppHandle app, nlohmann::json args);
BluetoothCommandTask toggle_bluetooth(AppHandle app, nlohmann::json args);
BluetoothCommandTask scan_bluetooth(AppHandle app, nlohmann::json args);
BluetoothCommandTask list_paired_devices(AppHandle app, nlohmann::json args);
BluetoothCommandTask device_info(AppHandle app, nlohmann::json args);
BluetoothCommandTask pair_device(AppHandle app, nlohmann::json args);
BluetoothCommandTask connect_device(AppHandle app, nlohmann::json args);
BluetoothCommandTask disconnect_device(AppHandle app, nlohmann::json args);
BluetoothCommandTask remove_device(AppHandle app, nlohmann::json args);

}  // namespace devodiz::commands::bluetooth
