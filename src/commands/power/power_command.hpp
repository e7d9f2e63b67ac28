#pragma once

#include "commands/device_command.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

namespace devodiz::commands::power {

/// A session power command: runs system tools on the awaiting task's executor, waits for each
/// without a time-out, and answers with a `PowerResponse` or an error text. `args` is ignored.
using PowerCommand = boost::asio::awaitable<DeviceResult> (*)(nlohmann::json args);

}  // namespace devodiz::commands::power
