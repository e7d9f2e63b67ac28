#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Sets the mode of `output` with `wlr-randr --output NAME --mode WxH[@RATE]` from the integer
/// options `width` and `height` and the optional number `refresh_rate`. An empty `output` or a
/// width or height of 0 (also when absent or not an integer) answers
/// "Output, width, and height are required" and runs nothing.
DeviceTask display_set_resolution(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
