#include "commands/network/registry.hpp"

#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/network/network_args.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::network {

DeviceTask forget_network(DeviceContext context, nlohmann::json args) {
    auto ssid = ssid_argument(args);
    if (!ssid) {
        co_return device_response(false, "SSID required");
    }
    co_return (
        co_await linux_native::network_manager::forget_network(context.runtime, std::move(*ssid)))
        .to_record();
}

}  // namespace devodiz::commands::network
