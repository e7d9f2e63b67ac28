#include "commands/network/registry.hpp"

#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/network/network_args.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

DeviceTask list_networks(DeviceContext context, nlohmann::json args) {
    co_return (co_await linux_native::network_manager::list_networks(context.runtime,
                                                                     rescan_requested(args)))
        .to_record();
}

}  // namespace devodiz::commands::network
