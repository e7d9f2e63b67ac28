#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// The backlight's level in percent: "Brightness: N%" with `data` {"level": N}, or success
/// false with "No backlight device found". Ignores `args`; reads files only.
DeviceTask display_get_brightness(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
