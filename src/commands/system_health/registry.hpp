#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::system_health {

/// Adds the system-tool health commands to `table`.
void add_system_health_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::system_health
