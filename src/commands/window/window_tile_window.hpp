#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::window {

/// Maximises the window whose title matches `query`; `region` must be "maximize" (or absent).
/// Answers "Query required" first, then the unsupported-region text without running a tool.
DeviceTask window_tile_window(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::window
