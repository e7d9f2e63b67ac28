#pragma once

#include "commands/window/window_command.hpp"

namespace devodiz::commands::window {

/// Closes the window whose title matches `query` (no second try by app id). Answers "Query
/// required" for an empty query and "Failed to close window: <stderr>" when the tool fails.
boost::asio::awaitable<DeviceRecord> window_close_window(runtime::Runtime& runtime,
                                                         nlohmann::json args);

}  // namespace devodiz::commands::window
