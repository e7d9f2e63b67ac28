#pragma once

#include "commands/device_command.hpp"
#include "framework/app.hpp"
#include "server/api_service.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <string_view>

namespace devodiz::server {

/// Runs the device command `name` of `table` with `args`: its record as the shell API writes it,
/// or its error text. A name the table lacks (its area is not part of this build) answers the
/// error "<name> is not available in this build", so its route still answers 500, not 404.
boost::asio::awaitable<CommandOutcome> run_device_command(const commands::DeviceCommandTable& table,
                                                          framework::AppHandle app,
                                                          std::string_view name,
                                                          nlohmann::json args);

}  // namespace devodiz::server
