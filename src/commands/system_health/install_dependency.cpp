#include "commands/system_health/install_dependency.hpp"

namespace devodiz::commands::system_health {

boost::asio::awaitable<DeviceResult> install_dependency(framework::AppHandle, nlohmann::json args) {
    const nlohmann::json* name = nullptr;
    if (args.is_object()) {
        if (const auto found = args.find("name"); found != args.end() && found->is_string()) {
            name = &*found;
        }
    }
    if (name == nullptr || name->get_ref<const std::string&>().empty()) {
        co_return device_response(false, "Dependency name required");
    }
    // The name is echoed as given: not trimmed, not checked against the known tools.
    co_return device_response(true,
                              "Automatic installation is currently limited. Please use your "
                              "package manager to install " +
                                  name->get<std::string>() + ".",
                              nlohmann::json{{"status", "manual_required"}});
}

}  // namespace devodiz::commands::system_health
