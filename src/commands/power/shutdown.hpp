#pragma once

#include "commands/power/power_command.hpp"

namespace devodiz::commands::power {

/// Powers the machine off with `systemctl poweroff`: "System powering off...", or the error
/// "Shutdown failed" when systemctl cannot be started or fails.
boost::asio::awaitable<DeviceResult> shutdown(nlohmann::json args);

}  // namespace devodiz::commands::power
