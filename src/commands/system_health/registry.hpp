#pragma once

#include "commands/device_command.hpp"
#include "commands/system_health/check_dependencies.hpp"
#include "commands/system_health/install_dependency.hpp"

namespace devodiz::commands::system_health {

/// The system-tool health commands, sorted by name; each route has a short name of its own.
inline constexpr DeviceRow k_rows[] = {
    {"check_dependencies", check_dependencies, "check"},
    {"install_dependency", install_dependency, "install"},
};
inline constexpr DeviceArea k_area{"health", "", k_rows};

}  // namespace devodiz::commands::system_health
