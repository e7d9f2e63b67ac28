#pragma once

#include "commands/power/power_command.hpp"

namespace devodiz::commands::power {

/// Restarts the machine with `systemctl reboot`: "System rebooting...", or the error "Reboot
/// failed" when systemctl cannot be started or fails.
boost::asio::awaitable<DeviceResult> reboot(nlohmann::json args);

}  // namespace devodiz::commands::power
