#pragma once

#include "commands/device_command.hpp"
#include "commands/network/network_commands.hpp"

namespace devodiz::commands::network {

/// The network commands, sorted by name; each is routed at "/network/<name>".
inline constexpr DeviceRow k_rows[] = {
    {"connect_wifi", connect_wifi},       {"connection_test", connection_test},
    {"disconnect_wifi", disconnect_wifi}, {"forget_network", forget_network},
    {"list_interfaces", list_interfaces}, {"list_networks", list_networks},
    {"list_saved", list_saved},           {"network_info", network_info},
    {"toggle_wifi", toggle_wifi},         {"wifi_status", wifi_status},
};
inline constexpr DeviceArea k_area{"network", "", k_rows};

}  // namespace devodiz::commands::network
