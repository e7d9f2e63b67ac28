#include "device_test_server.hpp"

#include "framework/app_core.hpp"
#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"
#include "server/routes.hpp"
#include "server/shell_api.hpp"
#include "testing/environment_seams.hpp"

#include <pthread.h>
#include <boost/asio/awaitable.hpp>

#include <csignal>
#include <memory>
#include <utility>

namespace devodiz::test_support {

namespace {

using nlohmann::json;
namespace asio = boost::asio;

constexpr std::string_view k_command_path_route = "/test/command_path";
constexpr std::string_view k_command_path = "test_command_path";

json args_of(const json& request, MissingArgs missing) {
    if (request.contains("args")) {
        return request["args"];
    }
    return missing == MissingArgs::empty_object ? json::object() : json(nullptr);
}

asio::awaitable<commands::DeviceResult> command_path(commands::DeviceContext context, json request,
                                                     MissingArgs missing) {
    const auto& real = commands::device_commands();
    const auto found =
        request.is_object() && request.contains("command") && request["command"].is_string()
            ? real.find(request["command"].get<std::string>())
            : real.end();
    if (found == real.end()) {
        co_return std::unexpected(std::string("no such command"));
    }
    auto record = co_await found->second(std::move(context), args_of(request, missing));
    if (!record) {
        co_return std::unexpected(std::move(record.error()));
    }
    co_return commands::device_response(true, record->command_json().dump());
}

}  // namespace

int run_until_stopped(const std::function<void(framework::AppHandle)>& start,
                      const TestAppOptions& options) {
    // The stop signals are taken by sigwait below; block them before any thread starts.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    framework::Context context{{}, {}, {}, framework::AssetStore::embedded()};
    if (!options.identifier.empty()) {
        context.config.identifier = options.identifier;
    }
    // The device commands take the harness's stand-ins, as the shell's test build hands them.
    auto core = std::make_shared<framework::AppCore>(
        std::move(context), std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{
            {typeid(commands::DeviceSeamSource),
             std::make_shared<commands::DeviceSeamSource>(
                 devodiz::testing::device_seams_at_each_call())}});
    const framework::AppHandle app = core->handle();
    start(app);

    int signal_number = 0;
    while (sigwait(&stop_signals, &signal_number) != 0) {
    }
    app.runtime().shutdown();
    return 0;
}

void serve_shell_api(framework::AppHandle app, commands::DeviceCommandTable commands,
                     server::RouteLookup find_route) {
    auto table = std::make_shared<const commands::DeviceCommandTable>(std::move(commands));
    auto service = std::make_shared<server::ApiService>();
    service->find_route = std::move(find_route);
    service->run_command =
        server::api_command_runner(app, server::make_device_runner(app, std::move(table)));
    if (auto stall = devodiz::testing::request_stall_from_environment()) {
        service->request_stall_timeout = *stall;
    }
    // The connections on the runtime's event loops, as the shell serves them.
    server::start_shell_api(app.runtime().io(), service,
                            [app] { return app.runtime().connection_executor(); });
}

int run_device_test_server(const DeviceTestServerOptions& options) {
    const MissingArgs missing = options.missing_args;
    const auto start = [missing](framework::AppHandle app) {
        commands::DeviceCommandTable table = commands::device_commands();
        table.emplace(std::string(k_command_path),
                      [missing](commands::DeviceContext context, json request) {
                          return command_path(std::move(context), std::move(request), missing);
                      });
        const auto find_route = [](std::string_view path) -> std::optional<std::string_view> {
            if (path == k_command_path_route) {
                return k_command_path;
            }
            return server::route_command(path);
        };
        serve_shell_api(app, std::move(table), find_route);
    };
    return run_until_stopped(start, options.app);
}

}  // namespace devodiz::test_support
