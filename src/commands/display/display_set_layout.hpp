#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Places `output` left-of, right-of, above, below or on top of (mirror) `relative_to` with one
/// `wlr-randr` run that switches `output` on and sets both positions, from the current mode
/// sizes in the listing (1920 × 1080 for an output it lacks, or when the listing fails).
/// Missing options or an unknown position answer at once and run nothing; a failed run answers
/// "Layout failed: " and the tool's error text.
DeviceTask display_set_layout(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
