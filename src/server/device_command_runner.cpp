#include "server/device_command_runner.hpp"

#include "commands/maps/app_data_dir.hpp"

namespace devodiz::server {

namespace {

// Read for each call: a harness may change its stand-ins between calls. The product registers
// no source, so its calls keep the machine's own devices.
commands::DeviceContext with_seams(const framework::AppHandle& app,
                                   commands::DeviceContext context) {
    if (auto source = app.state<commands::DeviceSeamSource>(); source && source->read) {
        context.seams = source->read();
    }
    return context;
}

}  // namespace

commands::DeviceContext device_context(const framework::AppHandle& app) {
    return with_seams(
        app, {app.runtime(), commands::maps::app_data_dir(app.context().config.identifier)});
}

boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceCommandTable& table,
                                                       commands::DeviceContext context,
                                                       std::string name, nlohmann::json args) {
    // Looked up here and awaited directly: one coroutine less on every request.
    const auto found = table.find(name);
    if (found == table.end()) {
        co_return std::unexpected(name + " is not available in this build");
    }
    commands::DeviceResult result = co_await found->second(std::move(context), std::move(args));
    if (!result) {
        co_return std::unexpected(std::move(result.error()));
    }
    co_return result->api_text();
}

CommandRunner api_command_runner(framework::AppHandle app,
                                 std::shared_ptr<const commands::DeviceCommandTable> table) {
    // Found once: the environment it is read from does not change while the shell runs, and
    // reading it costs more than the quick commands themselves.
    auto data_dir = device_context(app).data_dir;
    // The runner holds `app`, and every connection holds the service that holds the runner, so
    // the runtime outlives every command it runs.
    return [app = std::move(app), table = std::move(table), data_dir = std::move(data_dir)](
               std::string_view name, nlohmann::json args) {
        return run_api_command(*table, with_seams(app, {app.runtime(), data_dir}),
                               std::string(name), std::move(args));
    };
}

}  // namespace devodiz::server
