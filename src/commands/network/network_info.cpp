#include "commands/network/network_commands.hpp"

#include "commands/linux_native/network_operations.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

NetworkCommandTask network_info(AppHandle app, nlohmann::json) {
    // Reads nothing from `args`.
    co_return (co_await linux_native::network_info(app.runtime())).to_record();
}

}  // namespace devodiz::commands::network
