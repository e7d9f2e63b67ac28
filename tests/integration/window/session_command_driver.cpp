// Runs one window or power command on a runtime of its own and prints its answer as one JSON
// line: {"command": <record as the command bridge answers it>, "api": <the shell API's body>}
// or {"error": <text>}.
//
//     session_command_driver COMMAND [ARGS_JSON]
//
// The integration tests drive the commands through it with stand-in tools first on PATH.

#include "commands/power/registry.hpp"
#include "commands/window_tools/registry.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <iostream>

using namespace devodiz;
namespace asio = boost::asio;

namespace {

asio::awaitable<commands::DeviceResult> run_named(runtime::Runtime& runtime, std::string name,
                                                  nlohmann::json args) {
    for (const auto& area : {commands::window_tools::k_area, commands::power::k_area}) {
        for (const auto& row : area.rows) {
            if (row.name == name) {
                // Named first: a temporary inside a co_await expression is destroyed twice by
                // g++ 12.
                commands::DeviceContext context{runtime, std::string()};
                co_return co_await row.run(std::move(context), std::move(args));
            }
        }
    }
    co_return std::unexpected("session_command_driver: no command " + name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: session_command_driver COMMAND [ARGS_JSON]\n";
        return 2;
    }
    nlohmann::json args = nlohmann::json::object();
    if (argc == 3) {
        args = nlohmann::json::parse(argv[2], nullptr, false);
        if (args.is_discarded()) {
            std::cerr << "session_command_driver: arguments are not JSON\n";
            return 2;
        }
    }
    runtime::Runtime runtime(2, 2);
    auto answer = [&]() -> asio::awaitable<std::string> {
        const commands::DeviceResult result = co_await run_named(runtime, argv[1], std::move(args));
        if (!result) {
            co_return nlohmann::json{{"error", result.error()}}.dump();
        }
        nlohmann::ordered_json line = nlohmann::ordered_json::object();
        line["command"] = result->command_json();
        line["api"] = result->api_text();
        co_return line.dump();
    };
    std::cout << asio::co_spawn(runtime.io(), answer(), asio::use_future).get() << std::endl;
    runtime.shutdown();
    return 0;
}
