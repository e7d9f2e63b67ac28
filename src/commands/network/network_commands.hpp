#pragma once

// The network device commands. Each reads its options from `args`, runs the access-layer
// operation of the same name (or, for `connection_test`, the connectivity probe) and answers the
// device response record; none rejects the call.

#include "commands/device_command.hpp"

namespace devodiz::commands::network {

DeviceTask wifi_status(DeviceContext context, nlohmann::json args);
DeviceTask toggle_wifi(DeviceContext context, nlohmann::json args);
DeviceTask list_networks(DeviceContext context, nlohmann::json args);
DeviceTask connect_wifi(DeviceContext context, nlohmann::json args);
DeviceTask disconnect_wifi(DeviceContext context, nlohmann::json args);
DeviceTask list_saved(DeviceContext context, nlohmann::json args);
DeviceTask forget_network(DeviceContext context, nlohmann::json args);
DeviceTask list_interfaces(DeviceContext context, nlohmann::json args);
DeviceTask network_info(DeviceContext context, nlohmann::json args);
DeviceTask connection_test(DeviceContext context, nlohmann::json args);

}  // namespace devodiz::commands::network
