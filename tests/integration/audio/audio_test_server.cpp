// The shell API as the shell serves it, with the real route table and the real device commands,
// on an application that has its runtime but no window, so the audio commands reach the mixer
// and the session bus of the test's environment. One extra route serves the command path:
// POST /test/command_path {"command": name, "args": {…}} runs the command and answers, as its
// message, the record in the form the interface receives it.

#include "commands/device_command.hpp"
#include "framework/app_core.hpp"
#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"
#include "server/routes.hpp"
#include "server/shell_api.hpp"

#include <pthread.h>
#include <boost/asio/awaitable.hpp>

#include <csignal>
#include <memory>

using namespace devodiz;
using nlohmann::json;
namespace asio = boost::asio;

namespace {

constexpr std::string_view k_command_path_route = "/test/command_path";
constexpr std::string_view k_command_path = "test_command_path";

asio::awaitable<commands::DeviceResult> command_path(framework::AppHandle app, json request) {
    const auto& real = commands::device_commands();
    const auto found =
        request.is_object() && request.contains("command") && request["command"].is_string()
            ? real.find(request["command"].get<std::string>())
            : real.end();
    if (found == real.end()) {
        co_return std::unexpected(std::string("no such command"));
    }
    const json args = request.value("args", json::object());
    auto record = co_await found->second(app, args);
    if (!record) {
        co_return std::unexpected(std::move(record.error()));
    }
    co_return commands::device_response(true, record->command_json().dump());
}

commands::DeviceCommandTable test_commands() {
    commands::DeviceCommandTable table = commands::device_commands();
    table.emplace(std::string(k_command_path), command_path);
    return table;
}

}  // namespace

int main() {
    // The stop signals are taken by sigwait below; block them before any thread starts.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    const framework::AppHandle app = core->handle();
    auto table = std::make_shared<const commands::DeviceCommandTable>(test_commands());

    auto service = std::make_shared<server::ApiService>();
    service->find_route = [](std::string_view path) -> std::optional<std::string_view> {
        if (path == k_command_path_route) {
            return k_command_path;
        }
        return server::route_command(path);
    };
    service->run_command = [table, app](std::string_view name, json args) {
        return server::run_device_command(*table, app, name, std::move(args));
    };
    server::start_shell_api(app.runtime().io(), service);

    int signal_number = 0;
    while (sigwait(&stop_signals, &signal_number) != 0) {
    }
    app.runtime().shutdown();
    return 0;
}
