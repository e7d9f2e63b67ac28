#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::power {

/// Restarts the machine with `systemctl reboot`: "System rebooting...", or the error "Reboot
/// failed" when systemctl cannot be started or fails.
DeviceTask reboot(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::power
