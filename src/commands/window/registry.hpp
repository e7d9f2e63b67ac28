#pragma once

#include "commands/device_command.hpp"
#include "commands/window/window_command.hpp"

#include <span>
#include <string_view>

namespace devodiz::commands::window {

struct NamedWindowCommand {
    std::string_view name;  // the command name on the bridge
    WindowCommand run;
};

/// Every window command by its command name.
std::span<const NamedWindowCommand> window_command_list();

/// Adds the window commands to `table`; each runs `wlrctl` on the application's runtime.
void register_window_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::window
