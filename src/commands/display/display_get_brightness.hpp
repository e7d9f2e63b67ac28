#pragma once

#include "commands/display/display_command.hpp"

namespace devodiz::commands::display {

/// The backlight's level in percent: "Brightness: N%" with `data` {"level": N}, or success
/// false with "No backlight device found". Ignores `args`; reads files only.
boost::asio::awaitable<DeviceRecord> display_get_brightness(runtime::Runtime& runtime,
                                                            nlohmann::json args);

}  // namespace devodiz::commands::display
