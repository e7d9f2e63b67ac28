#include "commands/network/registry.hpp"

#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/network/network_args.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

DeviceTask toggle_wifi(DeviceContext context, nlohmann::json args) {
    // The arguments are checked before the bus is touched.
    const auto enable = requested_radio(args);
    if (!enable) {
        co_return device_response(false, "Provide 'enable' (bool) or 'state' ('on'/'off').");
    }
    co_return (co_await linux_native::network_manager::toggle_wifi(context.runtime, *enable))
        .to_record();
}

}  // namespace devodiz::commands::network
