#include "server/device_command_runner.hpp"

#include "commands/maps/app_data_dir.hpp"

namespace devodiz::server {

commands::DeviceContext device_context(const framework::AppHandle& app) {
    commands::DeviceContext context{app.runtime(),
                                    commands::maps::app_data_dir(app.context().config.identifier)};
    if (auto source = app.state<commands::DeviceSeamSource>(); source && source->read) {
        context.seams = source->read();
    }
    return context;
}

boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceCommandTable& table,
                                                       commands::DeviceContext context,
                                                       std::string name, nlohmann::json args) {
    auto result =
        co_await commands::run_device_command(table, std::move(context), name, std::move(args));
    if (!result) {
        co_return std::unexpected(name + " is not available in this build");
    }
    if (!*result) {
        co_return std::unexpected(std::move(result->error()));
    }
    co_return (*result)->api_text();
}

boost::asio::awaitable<CommandOutcome> run_api_command(const commands::DeviceCommandTable& table,
                                                       framework::AppHandle app, std::string name,
                                                       nlohmann::json args) {
    co_return co_await run_api_command(table, device_context(app), std::move(name),
                                       std::move(args));
}

}  // namespace devodiz::server
