#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::display {

/// Switches the night light by the text `state` ("on"/"off", any case). "on" starts gammastep
/// (`-O K`), or wlsunset (`-T K+1 -t K`) when gammastep is not installed, at the integer
/// `temperature` K (default 3500, no bounds), after ending the instances already running so the
/// new temperature takes effect; the tool runs on by itself. A tool that cannot start or exits
/// within the start window answers "Night light failed (tool): " and its first error line.
/// "off" ends both tools. Processes are matched by their exact name, and only the shell user's
/// own.
DeviceTask display_night_light(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::display
