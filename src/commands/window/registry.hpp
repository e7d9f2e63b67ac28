#pragma once

#include "commands/device_command.hpp"
#include "commands/window/window_close_window.hpp"
#include "commands/window/window_focus_window.hpp"
#include "commands/window/window_list_windows.hpp"
#include "commands/window/window_tile_window.hpp"

namespace devodiz::commands::window {

/// The window commands, sorted by name; each is routed at "/window/<name without window_>".
inline constexpr DeviceRow k_rows[] = {
    {"window_close_window", window_close_window},
    {"window_focus_window", window_focus_window},
    {"window_list_windows", window_list_windows},
    {"window_tile_window", window_tile_window},
};
inline constexpr DeviceArea k_area{"window", "window_", k_rows};

}  // namespace devodiz::commands::window
