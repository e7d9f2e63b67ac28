#include "commands/system_health/registry.hpp"

#include "commands/system_health/check_dependencies.hpp"
#include "commands/system_health/install_dependency.hpp"

namespace devodiz::commands::system_health {

void add_system_health_commands(DeviceCommandTable& table) {
    table.emplace("check_dependencies", check_dependencies);
    table.emplace("install_dependency", install_dependency);
}

}  // namespace devodiz::commands::system_health
