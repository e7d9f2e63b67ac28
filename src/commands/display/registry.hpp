#pragma once

#include "commands/device_command.hpp"
#include "commands/display/display_command.hpp"

#include <span>
#include <string_view>

namespace devodiz::commands::display {

struct NamedDisplayCommand {
    std::string_view name;  // the command name on the bridge
    DisplayCommand run;
};

/// Every display command by its command name.
std::span<const NamedDisplayCommand> display_command_list();

/// Adds the display commands to `table`; each runs its tools on the application's runtime.
void register_display_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::display
