#include "commands/system_health/registry.hpp"

#include "commands/device_options.hpp"

namespace devodiz::commands::system_health {

// Installs nothing: with a `name` (a non-empty text) answers `success` true with a pointer to
// the package manager and `data` {"status":"manual_required"}; without one `success` false,
// "Dependency name required". Runs no program.
boost::asio::awaitable<DeviceResult> install_dependency(DeviceContext, nlohmann::json args) {
    const std::string name = text_option(args, "name");
    if (name.empty()) {
        co_return device_response(false, "Dependency name required");
    }
    // The name is echoed as given: not trimmed, not checked against the known tools.
    co_return device_response(true,
                              "Automatic installation is currently limited. Please use your "
                              "package manager to install " +
                                  name + ".",
                              nlohmann::json{{"status", "manual_required"}});
}

}  // namespace devodiz::commands::system_health
