#include "commands/system_health/registry.hpp"

#include "commands/system_health/check_binary.hpp"
#include "commands/system_health/dependency_table.hpp"

namespace devodiz::commands::system_health {

// Probes the eight system tools one after the other and answers `success` true, "Checked Linux
// dependencies", with each dependency's entry, `os` "linux" and `show_onboarding` (true when
// any dependency is missing). Reads no option; never fails.
boost::asio::awaitable<DeviceResult> check_dependencies(DeviceContext context, nlohmann::json) {
    nlohmann::json dependencies = nlohmann::json::object();
    bool all_installed = true;
    for (const auto& dependency : dependency_table()) {
        // Every tool is probed, even when an earlier one already provides the dependency.
        bool installed = false;
        for (const auto tool : dependency.tools) {
            const bool found = co_await check_binary(context.runtime, std::string(tool));
            installed = installed || found;
        }
        all_installed = all_installed && installed;
        dependencies[std::string(dependency.key)] = {
            {"installable", true},
            {"installed", installed},
            {"method", std::string(dependency.method)},
        };
    }
    co_return device_response(true, "Checked Linux dependencies",
                              nlohmann::json{{"dependencies", std::move(dependencies)},
                                             {"os", "linux"},
                                             {"show_onboarding", !all_installed}});
}

}  // namespace devodiz::commands::system_health
