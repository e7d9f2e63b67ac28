#include "server/device_command_runner.hpp"

#include "commands/app_data_dir.hpp"

#include <utility>

namespace devodiz::server {

std::shared_ptr<const commands::DeviceRunner> make_device_runner(
    const framework::AppHandle& app, std::shared_ptr<const commands::DeviceCommandTable> table) {
    // The product registers no seam source, so its calls keep the machine's own devices.
    return std::make_shared<const commands::DeviceRunner>(
        app.runtime(), commands::app_data_dir(app.context().config.identifier),
        app.state<commands::DeviceSeamSource>(), std::move(table));
}

std::shared_ptr<const commands::DeviceRunner> device_runner(const framework::AppHandle& app) {
    // The table is static: the pointer owns nothing.
    auto shell_table = [] {
        return std::shared_ptr<const commands::DeviceCommandTable>(std::shared_ptr<void>(),
                                                                   &commands::device_commands());
    };
    auto slot = app.state<DeviceRunnerSlot>();
    if (!slot) {
        return make_device_runner(app, shell_table());
    }
    // Found once: the environment the data directory is read from does not change while the
    // shell runs, and reading it costs more than the quick commands themselves.
    std::call_once(slot->made, [&] { slot->runner = make_device_runner(app, shell_table()); });
    return slot->runner;
}

boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceRunner& runner,
                                                       std::string name, nlohmann::json args) {
    commands::DeviceResult result = co_await runner.run(std::move(name), std::move(args));
    if (!result) {
        co_return std::unexpected(std::move(result.error()));
    }
    co_return result->api_text();
}

CommandRunner api_command_runner(framework::AppHandle app,
                                 std::shared_ptr<const commands::DeviceRunner> runner) {
    // The runner holds `app`, and every connection holds the service that holds the runner, so
    // the runtime outlives every command it runs.
    return [app = std::move(app), runner = std::move(runner)](std::string_view name,
                                                              nlohmann::json args) {
        return run_api_command(*runner, std::string(name), std::move(args));
    };
}

}  // namespace devodiz::server
