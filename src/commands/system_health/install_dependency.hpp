#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::system_health {

/// Installs nothing: with a `name` (a non-empty text) answers `success` true with a pointer to
/// the package manager and `data` {"status":"manual_required"}; without one `success` false,
/// "Dependency name required". Runs no program.
boost::asio::awaitable<DeviceResult> install_dependency(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::system_health
