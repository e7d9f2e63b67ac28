#include "commands/network/registry.hpp"

#include "commands/linux_native/network_manager/network_operations.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

DeviceTask wifi_status(DeviceContext context, nlohmann::json) {
    // Reads nothing from `args`.
    co_return (co_await linux_native::network_manager::wifi_status(context.runtime)).to_record();
}

}  // namespace devodiz::commands::network
