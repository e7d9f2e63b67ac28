#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::window_tools {

/// The window commands, sorted by name; each is routed at "/window/<name without window_>".
// clang-format off
#define DEVODIZ_WINDOW_COMMANDS(row) \
    row(window_close_window)         \
    row(window_focus_window)         \
    row(window_list_windows)         \
    row(window_tile_window)
// clang-format on

DEVODIZ_WINDOW_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_WINDOW_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"window", "window_", k_rows};

}  // namespace devodiz::commands::window_tools
