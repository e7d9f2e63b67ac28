#include "commands/window/registry.hpp"

#include "commands/window/window_close_window.hpp"
#include "commands/window/window_focus_window.hpp"
#include "commands/window/window_list_windows.hpp"
#include "commands/window/window_tile_window.hpp"

#include <array>

namespace devodiz::commands::window {
namespace {

constexpr std::array<NamedWindowCommand, 4> k_window_commands = {{
    {"window_list_windows", window_list_windows},
    {"window_focus_window", window_focus_window},
    {"window_close_window", window_close_window},
    {"window_tile_window", window_tile_window},
}};

// The handle is held for the whole run, so the runtime outlives it.
boost::asio::awaitable<DeviceResult> run_on_app_runtime(WindowCommand command,
                                                        framework::AppHandle app,
                                                        nlohmann::json args) {
    co_return co_await command(app.runtime(), std::move(args));
}

}  // namespace

std::span<const NamedWindowCommand> window_command_list() {
    return k_window_commands;
}

void register_window_commands(DeviceCommandTable& table) {
    for (const NamedWindowCommand& entry : k_window_commands) {
        table.emplace(std::string(entry.name),
                      [run = entry.run](framework::AppHandle app, nlohmann::json args) {
                          return run_on_app_runtime(run, std::move(app), std::move(args));
                      });
    }
}

}  // namespace devodiz::commands::window
