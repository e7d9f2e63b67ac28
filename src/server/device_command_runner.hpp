#pragma once

#include "commands/device_command.hpp"
#include "framework/app.hpp"
#include "server/api_service.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace devodiz::server {

/// What a device command run through `app` may use: its runtime and its data directory.
commands::DeviceContext device_context(const framework::AppHandle& app);

/// Runs the device command `name` of `table` with `args` for the shell API: its record as the
/// shell API writes it, or its error text. A name the table lacks (its area is not part of this
/// build) answers the error "<name> is not available in this build", so its route still answers
/// 500, not 404.
boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceCommandTable& table,
                                                       commands::DeviceContext context,
                                                       std::string name, nlohmann::json args);

/// The shell API's command runner for `app`: every command of `table` with the application's
/// runtime and data directory (found once, when the runner is made).
CommandRunner api_command_runner(framework::AppHandle app,
                                 std::shared_ptr<const commands::DeviceCommandTable> table);

}  // namespace devodiz::server
