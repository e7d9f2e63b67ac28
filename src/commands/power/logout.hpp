#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::power {

/// Ends the user's labwc compositor: TERM, then up to six probes 500 ms apart ("Logging
/// out..." as soon as it is gone); then KILL, one more probe after 1 s, and when it survived
/// even that, `loginctl terminate-session $XDG_SESSION_ID` ("Logging out (forced)...").
/// Never fails: the tools' outcomes only steer these steps.
DeviceTask logout(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::power
