#include "server/device_command_runner.hpp"

namespace devodiz::server {

boost::asio::awaitable<CommandOutcome> run_device_command(const commands::DeviceCommandTable& table,
                                                          framework::AppHandle app,
                                                          std::string_view name,
                                                          nlohmann::json args) {
    const auto found = table.find(name);
    if (found == table.end()) {
        co_return std::unexpected(std::string(name) + " is not available in this build");
    }
    commands::DeviceResult result = co_await found->second(std::move(app), std::move(args));
    if (!result) {
        co_return std::unexpected(std::move(result.error()));
    }
    co_return result->api_text();
}

}  // namespace devodiz::server
