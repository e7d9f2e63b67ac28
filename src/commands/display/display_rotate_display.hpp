#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Rotates `output` with `wlr-randr --output NAME --transform T`: integer `degrees` 0 (also
/// when absent or not an integer) gives "normal", 90, 180 and 270 give themselves. Other degrees
/// answer "Degrees must be 0, 90, 180, or 270" and run nothing. The name is not checked.
DeviceTask display_rotate_display(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
