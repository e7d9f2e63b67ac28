#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::power {

/// The session power commands, sorted by name; each is routed at "/power/<name>".
// clang-format off
#define DEVODIZ_POWER_COMMANDS(row) \
    row(lock)                       \
    row(logout)                     \
    row(reboot)                     \
    row(shutdown)
// clang-format on

DEVODIZ_POWER_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_POWER_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"power", "", k_rows};

}  // namespace devodiz::commands::power
