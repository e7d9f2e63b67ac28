#pragma once

#include "commands/window/window_command.hpp"

namespace devodiz::commands::window {

/// Lists the windows with `wlrctl toplevel list`; `args` is ignored. Success carries the
/// entries (app_id, title) as `data`; a failed run answers "Failed to list windows: <stderr>".
boost::asio::awaitable<DeviceRecord> window_list_windows(runtime::Runtime& runtime,
                                                         nlohmann::json args);

}  // namespace devodiz::commands::window
