#pragma once

#include "commands/device_command.hpp"

namespace devodiz::commands::network {

/// The network commands, sorted by name; each is routed at "/network/<name>".
///
/// The network device commands. Each reads its options from `args`, runs the access-layer
/// operation of the same name (or, for `connection_test`, the connectivity probe) and answers the
/// device response record; none rejects the call.
// clang-format off
#define DEVODIZ_NETWORK_COMMANDS(row) \
    row(connect_wifi)                 \
    row(connection_test)              \
    row(disconnect_wifi)              \
    row(forget_network)               \
    row(list_interfaces)              \
    row(list_networks)                \
    row(list_saved)                   \
    row(network_info)                 \
    row(toggle_wifi)                  \
    row(wifi_status)
// clang-format on

DEVODIZ_NETWORK_COMMANDS(DEVODIZ_DEVICE_HANDLER)
inline constexpr DeviceRow k_rows[] = {DEVODIZ_NETWORK_COMMANDS(DEVODIZ_DEVICE_ROW)};
inline constexpr DeviceArea k_area{"network", "", k_rows};

}  // namespace devodiz::commands::network
