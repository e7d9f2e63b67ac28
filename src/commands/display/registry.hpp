#pragma once

#include "commands/device_command.hpp"
#include "commands/display/display_get_brightness.hpp"
#include "commands/display/display_list_outputs.hpp"
#include "commands/display/display_night_light.hpp"
#include "commands/display/display_rotate_display.hpp"
#include "commands/display/display_screen_off.hpp"
#include "commands/display/display_set_brightness.hpp"
#include "commands/display/display_set_layout.hpp"
#include "commands/display/display_set_resolution.hpp"
#include "commands/display/display_set_scale.hpp"
#include "commands/display/display_toggle_output.hpp"

namespace devodiz::commands::display {

/// The display commands, sorted by name; each is routed at "/display/<name without display_>".
inline constexpr DeviceRow k_rows[] = {
    {"display_get_brightness", display_get_brightness},
    {"display_list_outputs", display_list_outputs},
    {"display_night_light", display_night_light},
    {"display_rotate_display", display_rotate_display},
    {"display_screen_off", display_screen_off},
    {"display_set_brightness", display_set_brightness},
    {"display_set_layout", display_set_layout},
    {"display_set_resolution", display_set_resolution},
    {"display_set_scale", display_set_scale},
    {"display_toggle_output", display_toggle_output},
};
inline constexpr DeviceArea k_area{"display", "display_", k_rows};

}  // namespace devodiz::commands::display
