// The shell API server as the shell starts it (runtime directory, stale socket, bind, both
// protocols, the application's runtime), without a window: the routes are the real table, the
// commands that need no device are the real ones, and every other routed command is a stand-in
// that names itself, since the real ones would lock, power off or scan the machine.
// A few extra routes under /test/ serve the concurrency checks.

#include "commands/device_command.hpp"
#include "device_test_server.hpp"
#include "server/routes.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <atomic>
#include <chrono>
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
        table.emplace(name, [name](commands::DeviceContext, json) { return stand_in(name); });
    }
    auto gauge = std::make_shared<Gauge>();
    table.emplace("test_slow", [gauge](commands::DeviceContext, json args) {
        return slow(gauge, std::move(args));
    });
    table.emplace("test_peak", [gauge](commands::DeviceContext, json) { return peak(gauge); });
    table.emplace("test_echo",
                  [](commands::DeviceContext, json args) { return echo(std::move(args)); });
    table.emplace("test_fail", [](commands::DeviceContext, json) { return fail(); });
    return table;
}

}  // namespace

int main() {
    // The server runs on the runtime the shell gives it, with as many threads.
    return test_support::run_until_stopped([](framework::AppHandle app) {
        const auto find_route = [](std::string_view path) -> std::optional<std::string_view> {
            if (auto command = server::route_command(path)) {
                return command;
            }
            if (const auto found = k_test_routes.find(path); found != k_test_routes.end()) {
                return found->second;
            }
            return std::nullopt;
        };
        test_support::serve_shell_api(app, test_commands(), find_route);
    });
}
