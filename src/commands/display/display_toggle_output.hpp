#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Switches `output` on or off with `wlr-randr --output NAME --on|--off` by the text `state`
/// ("on"/"off", any case). Another state answers "State must be 'on' or 'off'" and runs
/// nothing. The name is not checked.
DeviceTask display_toggle_output(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
