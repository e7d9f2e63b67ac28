// Runs one display command on a runtime of its own and prints its record as the command bridge
// answers it, one JSON line:
//
//     display_command_driver COMMAND [ARGS_JSON...]
//
// With several ARGS_JSON the command runs once for each, all at once, started in the order
// given (as the bridge starts calls that arrive together); one line per run, in that order.
//
// The integration tests drive every display command through it, with the tools that PATH,
// WAYLAND_DISPLAY, the backlight stand-in directory and DBUS_SYSTEM_BUS_ADDRESS point at.

#include "commands/display/registry.hpp"
#include "runtime/runtime.hpp"
#include "testing/environment_seams.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_future.hpp>

#include <cstdio>
#include <future>
#include <iostream>
#include <vector>

using namespace devodiz;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: display_command_driver COMMAND [ARGS_JSON...]\n";
        return 2;
    }
    const std::string_view name = argv[1];
    commands::DeviceHandler command = nullptr;
    for (const auto& row : commands::display::k_rows) {
        if (row.name == name) {
            command = row.run;
        }
    }
    if (!command) {
        std::cerr << "display_command_driver: no display command " << name << "\n";
        return 2;
    }
    std::vector<nlohmann::json> runs;
    for (int i = 2; i < argc; ++i) {
        runs.push_back(nlohmann::json::parse(argv[i], nullptr, false));
        if (runs.back().is_discarded()) {
            std::cerr << "display_command_driver: arguments are not JSON\n";
            return 2;
        }
    }
    if (runs.empty()) {
        runs.emplace_back(nlohmann::json::object());
    }
    runtime::Runtime runtime(2, 2);
    auto answer = [&](nlohmann::json args) -> boost::asio::awaitable<std::string> {
        // A display command's failures are records too; it never answers an error text.
        // Named first: a temporary inside a co_await expression is destroyed twice by g++ 12.
        commands::DeviceContext context{runtime, std::string(),
                                        devodiz::testing::device_seams_from_environment()};
        const commands::DeviceResult result = co_await command(std::move(context), std::move(args));
        co_return result.value().command_json().dump();
    };
    // Started one after another on one strand, so each run begins in the order given.
    auto starts = boost::asio::make_strand(runtime.io());
    std::vector<std::future<std::string>> answers;
    for (auto& args : runs) {
        answers.push_back(
            boost::asio::co_spawn(starts, answer(std::move(args)), boost::asio::use_future));
    }
    for (auto& done : answers) {
        std::cout << done.get() << std::endl;
    }
    runtime.shutdown();
    return 0;
}
