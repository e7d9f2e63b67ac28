#include "commands/power/registry.hpp"

#include "commands/power/system_tool.hpp"

namespace devodiz::commands::power {

// Powers the machine off with `systemctl poweroff`: "System powering off...", or the error
// "Shutdown failed" when systemctl cannot be started or fails.
DeviceTask shutdown(DeviceContext, nlohmann::json) {
    std::vector<std::string> poweroff = {"systemctl", "poweroff"};
    if (!co_await system_tool_succeeds(std::move(poweroff))) {
        co_return std::unexpected(std::string("Shutdown failed"));
    }
    co_return power_response(true, "System powering off...");
}

}  // namespace devodiz::commands::power
