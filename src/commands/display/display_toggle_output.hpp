#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// Switches `output` on or off with `wlr-randr --output NAME --on|--off` by the text `state`
/// ("on"/"off", any case). Another state answers "State must be 'on' or 'off'" and runs
/// nothing. The name is not checked.
boost::asio::awaitable<DeviceRecord> display_toggle_output(runtime::Runtime& runtime,
                                                           nlohmann::json args);

}  // namespace devodiz::commands::display
