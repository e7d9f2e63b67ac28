#pragma once

#include "commands/device_runner.hpp"
#include "framework/app.hpp"
#include "server/api_service.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace devodiz::server {

/// Managed state that holds an application's one device runner, made at its first use: the
/// application's identifier and the runtime are only known once the application is built.
struct DeviceRunnerSlot {
    std::once_flag made;
    std::shared_ptr<const commands::DeviceRunner> runner;
};

/// A runner of `table`'s commands on `app`'s runtime, its data directory found now.
std::shared_ptr<const commands::DeviceRunner> make_device_runner(
    const framework::AppHandle& app, std::shared_ptr<const commands::DeviceCommandTable> table);

/// `app`'s runner of `commands::device_commands()`, the one the bridge and the shell API share:
/// made once into its `DeviceRunnerSlot`; an application without a slot (a test's) gets a new
/// one.
std::shared_ptr<const commands::DeviceRunner> device_runner(const framework::AppHandle& app);

/// Runs the device command `name` with `args` for the shell API: its record as the shell API
/// writes it, or its error text.
boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceRunner& runner,
                                                       std::string name, nlohmann::json args);

/// The shell API's command runner: every command of `runner`, kept alive with `app`'s runtime.
CommandRunner api_command_runner(framework::AppHandle app,
                                 std::shared_ptr<const commands::DeviceRunner> runner);

}  // namespace devodiz::server
