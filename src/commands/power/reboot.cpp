#include "commands/power/registry.hpp"

#include "commands/power/system_tool.hpp"

namespace devodiz::commands::power {

// Restarts the machine with `systemctl reboot`: "System rebooting...", or the error "Reboot
// failed" when systemctl cannot be started or fails.
DeviceTask reboot(DeviceContext, nlohmann::json) {
    std::vector<std::string> restart = {"systemctl", "reboot"};
    if (!co_await system_tool_succeeds(std::move(restart))) {
        co_return std::unexpected(std::string("Reboot failed"));
    }
    co_return power_response(true, "System rebooting...");
}

}  // namespace devodiz::commands::power
