#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::system_health {

/// Probes the eight system tools one after the other and answers `success` true, "Checked Linux
/// dependencies", with each dependency's entry, `os` "linux" and `show_onboarding` (true when
/// any dependency is missing). Reads no option; never fails.
boost::asio::awaitable<DeviceResult> check_dependencies(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::system_health
