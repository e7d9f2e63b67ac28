#include "commands/display/registry.hpp"

#include "commands/display/display_get_brightness.hpp"
#include "commands/display/display_list_outputs.hpp"
#include "commands/display/display_night_light.hpp"
#include "commands/display/display_rotate_display.hpp"
#include "commands/display/display_screen_off.hpp"
#include "commands/display/display_set_brightness.hpp"
#include "commands/display/display_set_layout.hpp"
#include "commands/display/display_set_resolution.hpp"
#include "commands/display/display_set_scale.hpp"
#include "commands/display/display_toggle_output.hpp"

#include <array>

namespace devodiz::commands::display {
namespace {

constexpr std::array<NamedDisplayCommand, 10> k_display_commands = {{
    {"display_get_brightness", display_get_brightness},
    {"display_set_brightness", display_set_brightness},
    {"display_list_outputs", display_list_outputs},
    {"display_set_layout", display_set_layout},
    {"display_set_scale", display_set_scale},
    {"display_set_resolution", display_set_resolution},
    {"display_rotate_display", display_rotate_display},
    {"display_toggle_output", display_toggle_output},
    {"display_screen_off", display_screen_off},
    {"display_night_light", display_night_light},
}};

// The handle is held for the whole run, so the runtime outlives it.
boost::asio::awaitable<DeviceResult> run_on_app_runtime(DisplayCommand command,
                                                        framework::AppHandle app,
                                                        nlohmann::json args) {
    co_return co_await command(app.runtime(), std::move(args));
}

}  // namespace

std::span<const NamedDisplayCommand> display_command_list() {
    return k_display_commands;
}

void register_display_commands(DeviceCommandTable& table) {
    for (const NamedDisplayCommand& entry : k_display_commands) {
        table.emplace(std::string(entry.name),
                      [run = entry.run](framework::AppHandle app, nlohmann::json args) {
                          return run_on_app_runtime(run, std::move(app), std::move(args));
                      });
    }
}

}  // namespace devodiz::commands::display
