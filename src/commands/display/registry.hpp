#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// The display commands, sorted by name; each is routed at "/display/<name without display_>".
// clang-format off
#define DEVODIZ_DISPLAY_COMMANDS(row) \
    row(display_get_brightness)       \
    row(display_list_outputs)         \
    row(display_night_light)          \
    row(display_rotate_display)       \
    row(display_screen_off)           \
    row(display_set_brightness)       \
    row(display_set_layout)           \
    row(display_set_resolution)       \
    row(display_set_scale)            \
    row(display_toggle_output)
// clang-format on

DEVODIZ_DISPLAY_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_DISPLAY_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"display", "display_", k_rows};

}  // namespace devodiz::commands::display
