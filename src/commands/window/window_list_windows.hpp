#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::window {

/// Lists the windows with `wlrctl toplevel list`; `args` is ignored. Success carries the
/// entries (app_id, title) as `data`; a failed run answers "Failed to list windows: <stderr>".
DeviceTask window_list_windows(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::window
