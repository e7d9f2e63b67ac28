#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// Sets the backlight to the integer option `level` percent (default 50, clamped to 0..100),
/// directly through sysfs or, when the attribute is not writable, through logind. Answers
/// "Brightness set to N%" with `data` {"level": N}, or success false with the reason.
boost::asio::awaitable<DeviceRecord> display_set_brightness(runtime::Runtime& runtime,
                                                            nlohmann::json args);

}  // namespace devodiz::commands::display
