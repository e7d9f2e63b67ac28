#include "commands/power/registry.hpp"

#include "commands/power/lock.hpp"
#include "commands/power/logout.hpp"
#include "commands/power/reboot.hpp"
#include "commands/power/shutdown.hpp"

#include <array>

namespace devodiz::commands::power {
namespace {

constexpr std::array<NamedPowerCommand, 4> k_power_commands = {{
    {"shutdown", shutdown},
    {"reboot", reboot},
    {"logout", logout},
    {"lock", lock},
}};

}  // namespace

std::span<const NamedPowerCommand> power_command_list() {
    return k_power_commands;
}

void register_power_commands(DeviceCommandTable& table) {
    for (const NamedPowerCommand& entry : k_power_commands) {
        table.emplace(std::string(entry.name),
                      [run = entry.run](framework::AppHandle, nlohmann::json args) {
                          return run(std::move(args));
                      });
    }
}

}  // namespace devodiz::commands::power
