#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::power {

/// Powers the machine off with `systemctl poweroff`: "System powering off...", or the error
/// "Shutdown failed" when systemctl cannot be started or fails.
DeviceTask shutdown(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::power
