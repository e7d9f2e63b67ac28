#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::system_health {

/// The system-tool health commands, sorted by name; each route has a short name of its own.
// clang-format off
#define DEVODIZ_HEALTH_COMMANDS(row)   \
    row(check_dependencies, "check")   \
    row(install_dependency, "install")
// clang-format on

DEVODIZ_HEALTH_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_HEALTH_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"health", "", k_rows};

}  // namespace devodiz::commands::system_health
