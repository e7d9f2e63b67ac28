#pragma once

#include "commands/device_record.hpp"
#include "framework/app.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <map>
#include <string>

namespace devodiz::commands {

/// A device command: one JSON value `args` in, a record or an error text out. The same function
/// serves the interface's command and the shell API's route. It runs as a runtime task; blocking
/// work inside it goes to the runtime's blocking pool.
using DeviceResult = std::expected<DeviceRecord, std::string>;
using DeviceCommand = std::function<boost::asio::awaitable<DeviceResult>(framework::AppHandle app,
                                                                         nlohmann::json args)>;
using DeviceCommandTable = std::map<std::string, DeviceCommand, std::less<>>;

/// Every device command by its command name (`wifi_status`, `audio_set_sink`, …); built once from
/// the areas' registries, read-only afterwards.
const DeviceCommandTable& device_commands();

}  // namespace devodiz::commands
