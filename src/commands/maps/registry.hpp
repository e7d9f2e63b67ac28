#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::maps {

/// Adds the offline map download, reached only through the shell API.
void register_maps_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::maps
