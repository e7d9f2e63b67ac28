#pragma once

#include "commands/device_command.hpp"
#include "framework/app.hpp"
#include "server/api_service.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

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

/// The same for a call made through `app`, which it holds for the whole run so that the runtime
/// outlives the command.
boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceCommandTable& table,
                                                       framework::AppHandle app, std::string name,
                                                       nlohmann::json args);

}  // namespace devodiz::server
