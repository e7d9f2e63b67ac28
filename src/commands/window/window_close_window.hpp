#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::window {

/// Closes the window whose title matches `query` (no second try by app id). Answers "Query
/// required" for an empty query and "Failed to close window: <stderr>" when the tool fails.
DeviceTask window_close_window(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::window
