#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Sets the backlight to the integer option `level` percent (default 50, clamped to 0..100),
/// directly through sysfs or, when the attribute is not writable, through logind. Answers
/// "Brightness set to N%" with `data` {"level": N}, or success false with the reason.
DeviceTask display_set_brightness(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
