#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Sets the scale of `output` (any JSON number, default 1; no range check) with
/// `wlr-randr --output NAME --scale S`, S being the shortest decimal of the scale. An empty
/// `output` answers "Output name is required" and runs nothing.
DeviceTask display_set_scale(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
