// Runs one display command on a runtime of its own and prints its record as the command bridge
// answers it, one JSON line:
//
//     display_command_driver COMMAND [ARGS_JSON]
//
// The integration tests drive every display command through it, with the tools that PATH,
// WAYLAND_DISPLAY, the backlight stand-in directory and DBUS_SYSTEM_BUS_ADDRESS point at.

#include "commands/display/registry.hpp"
#include "runtime/runtime.hpp"
#include "testing/environment_seams.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <cstdio>
#include <iostream>

using namespace devodiz;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: display_command_driver COMMAND [ARGS_JSON]\n";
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
    nlohmann::json args = nlohmann::json::object();
    if (argc == 3) {
        args = nlohmann::json::parse(argv[2], nullptr, false);
        if (args.is_discarded()) {
            std::cerr << "display_command_driver: arguments are not JSON\n";
            return 2;
        }
    }
    runtime::Runtime runtime(2, 2);
    auto answer = [&]() -> boost::asio::awaitable<std::string> {
        // A display command's failures are records too; it never answers an error text.
        // Named first: a temporary inside a co_await expression is destroyed twice by g++ 12.
        commands::DeviceContext context{runtime, std::string(),
                                        devodiz::testing::device_seams_from_environment()};
        const commands::DeviceResult result = co_await command(std::move(context), std::move(args));
        co_return result.value().command_json().dump();
    };
    std::cout << boost::asio::co_spawn(runtime.io(), answer(), boost::asio::use_future).get()
              << std::endl;
    runtime.shutdown();
    return 0;
}
