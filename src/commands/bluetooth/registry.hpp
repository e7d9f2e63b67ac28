#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::bluetooth {

/// Adds the nine Bluetooth commands to `table` under their command names.
void register_bluetooth_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::bluetooth
