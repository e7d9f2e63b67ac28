// The shell API server as the shell starts it (runtime directory, stale socket, bind, both
// protocols, the application's runtime), without a window: the routes are the real table, the
// commands that need no device are the real ones, and every other routed command is a stand-in
// that names itself, since the real ones would lock, power off or scan the machine.
// A few extra routes under /test/ serve the concurrency checks.

#include "commands/device_command.hpp"
#include "framework/app_core.hpp"
#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"
#include "server/routes.hpp"
#include "server/shell_api.hpp"

#include <pthread.h>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>

using namespace devodiz;
using nlohmann::json;
namespace asio = boost::asio;

namespace {

const std::map<std::string_view, std::string_view, std::less<>> k_test_routes = {
    {"/test/slow", "test_slow"},
    {"/test/peak", "test_peak"},
    {"/test/echo", "test_echo"},
    {"/test/fail", "test_fail"},
};

// How many slow commands run at once, and the most that ever did.
struct Gauge {
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
};

asio::awaitable<commands::DeviceResult> slow(std::shared_ptr<Gauge> gauge, json args) {
    const int now = ++gauge->running;
    int seen = gauge->peak.load();
    while (now > seen && !gauge->peak.compare_exchange_weak(seen, now)) {
    }
    const int ms = args.is_object() ? args.value("ms", 1000) : 1000;
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(ms));
    co_await timer.async_wait(asio::use_awaitable);
    --gauge->running;
    co_return commands::device_response(true, "slept");
}

asio::awaitable<commands::DeviceResult> peak(std::shared_ptr<Gauge> gauge) {
    co_return commands::device_response(true, std::to_string(gauge->peak.exchange(0)));
}

asio::awaitable<commands::DeviceResult> echo(json args) {
    co_return commands::device_response(true, "echo", std::move(args));
}

asio::awaitable<commands::DeviceResult> fail() {
    co_return std::unexpected(std::string("the test command failed"));
}

asio::awaitable<commands::DeviceResult> stand_in(std::string name) {
    co_return commands::device_response(true, "ran " + name);
}

commands::DeviceCommandTable test_commands() {
    commands::DeviceCommandTable table;
    const auto& real = commands::device_commands();
    for (const char* name : {"audio_set_sink", "audio_set_source", "install_dependency"}) {
        table.emplace(name, real.at(name));
    }
    for (const auto& route : server::api_routes()) {
        const std::string name(route.command);
        table.emplace(name, [name](framework::AppHandle, json) { return stand_in(name); });
    }
    auto gauge = std::make_shared<Gauge>();
    table.emplace("test_slow", [gauge](framework::AppHandle, json args) {
        return slow(gauge, std::move(args));
    });
    table.emplace("test_peak", [gauge](framework::AppHandle, json) { return peak(gauge); });
    table.emplace("test_echo",
                  [](framework::AppHandle, json args) { return echo(std::move(args)); });
    table.emplace("test_fail", [](framework::AppHandle, json) { return fail(); });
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

    // An application with its runtime but no window: the server runs on the runtime the shell
    // gives it, with as many threads.
    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    const framework::AppHandle app = core->handle();
    auto table = std::make_shared<const commands::DeviceCommandTable>(test_commands());

    auto service = std::make_shared<server::ApiService>();
    service->find_route = [](std::string_view path) -> std::optional<std::string_view> {
        if (auto command = server::route_command(path)) {
            return command;
        }
        if (const auto found = k_test_routes.find(path); found != k_test_routes.end()) {
            return found->second;
        }
        return std::nullopt;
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
