#include "commands/network/registry.hpp"

#include "commands/network/network_commands.hpp"

namespace devodiz::commands::network {

void register_network_commands(DeviceCommandTable& table) {
    table.emplace("wifi_status", wifi_status);
    table.emplace("toggle_wifi", toggle_wifi);
    table.emplace("list_networks", list_networks);
    table.emplace("connect_wifi", connect_wifi);
    table.emplace("disconnect_wifi", disconnect_wifi);
    table.emplace("list_saved", list_saved);
    table.emplace("forget_network", forget_network);
    table.emplace("list_interfaces", list_interfaces);
    table.emplace("network_info", network_info);
    table.emplace("connection_test", connection_test);
}

}  // namespace devodiz::commands::network
