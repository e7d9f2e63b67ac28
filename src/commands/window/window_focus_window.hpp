#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::window {

/// Focuses the window whose title matches `query`, else the one whose app id does. Answers
/// "Query required" for an empty query, and the second run's standard error when both fail.
DeviceTask window_focus_window(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::window
