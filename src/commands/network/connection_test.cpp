#include "commands/network/registry.hpp"

#include "commands/network/connectivity_probe.hpp"

namespace devodiz::commands::network {

DeviceTask connection_test(DeviceContext context, nlohmann::json) {
    // Reads nothing from `args`; the outcome is in `data` only.
    const ProbeResult result =
        co_await probe_connectivity(context.runtime, connection_probe_target(context.seams));
    co_return device_response(
        true, "Connection test",
        nlohmann::json{
            {"dns_ms", result.dns_ms}, {"dns_ok", result.dns_ok}, {"ping_ok", result.ping_ok}});
}

}  // namespace devodiz::commands::network
