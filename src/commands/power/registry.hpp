#pragma once

#include "commands/device_command.hpp"
#include "commands/power/power_command.hpp"

#include <span>
#include <string_view>

namespace devodiz::commands::power {

struct NamedPowerCommand {
    std::string_view name;  // the command name on the bridge and the last part of its route
    PowerCommand run;
};

/// Every session power command by its command name.
std::span<const NamedPowerCommand> power_command_list();

/// Adds `shutdown`, `reboot`, `logout` and `lock` to `table`.
void register_power_commands(DeviceCommandTable& table);

}  // namespace devodiz::commands::power
