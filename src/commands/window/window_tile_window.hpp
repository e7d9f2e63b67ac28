#pragma once

#include "commands/window/window_command.hpp"

namespace devodiz::commands::window {

/// Maximises the window whose title matches `query`; `region` must be "maximize" (or absent).
/// Answers "Query required" first, then the unsupported-region text without running a tool.
boost::asio::awaitable<DeviceRecord> window_tile_window(runtime::Runtime& runtime,
                                                        nlohmann::json args);

}  // namespace devodiz::commands::window
