#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Blanks the screens: with `wlopm --off *` when wlopm is installed and succeeds, otherwise by
/// switching off the first output of the `wlr-randr` listing. Ignores `args`. Answers failure
/// when neither way is available, and when switching that output off fails.
DeviceTask display_screen_off(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
