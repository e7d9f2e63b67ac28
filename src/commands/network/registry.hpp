#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::network {

/// Adds the ten network commands to `table` under their command names.
void register_network_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::network
