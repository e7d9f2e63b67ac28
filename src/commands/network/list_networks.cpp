#include "commands/network/network_commands.hpp"

#include "commands/linux_native/network_operations.hpp"
#include "commands/network/network_args.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

NetworkCommandTask list_networks(AppHandle app, nlohmann::json args) {
    co_return (co_await linux_native::list_networks(app.runtime(), rescan_requested(args)))
        .to_record();
}

}  // namespace devodiz::commands::network
