#include "commands/network/network_commands.hpp"

#include "commands/linux_native/network_operations.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

NetworkCommandTask list_interfaces(AppHandle app, nlohmann::json) {
    // Reads nothing from `args`.
    co_return (co_await linux_native::list_interfaces(app.runtime())).to_record();
}

}  // namespace devodiz::commands::network
