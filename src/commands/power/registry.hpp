#pragma once

#include "commands/device_command.hpp"
#include "commands/power/lock.hpp"
#include "commands/power/logout.hpp"
#include "commands/power/reboot.hpp"
#include "commands/power/shutdown.hpp"

namespace devodiz::commands::power {

/// The session power commands, sorted by name; each is routed at "/power/<name>".
inline constexpr DeviceRow k_rows[] = {
    {"lock", lock},
    {"logout", logout},
    {"reboot", reboot},
    {"shutdown", shutdown},
};
inline constexpr DeviceArea k_area{"power", "", k_rows};

}  // namespace devodiz::commands::power
