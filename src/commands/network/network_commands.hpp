#pragma once

// The network device commands. Each reads its options from `args`, runs the access-layer
// operation of the same name (or, for `connection_test`, the connectivity probe) and answers the
// device response record; none rejects the call.

#include "commands/device_command.hpp"

namespace devodiz::commands::network {

using framework::AppHandle;
using NetworkCommandTask = boost::asio::awaitable<DeviceResult>;

NetworkCommandTask wifi_status(AppHandle app, nlohmann::json args);
NetworkCommandTask toggle_wifi(AppHandle app, nlohmann::json args);
NetworkCommandTask list_networks(AppHandle app, nlohmann::json args);
NetworkCommandTask connect_wifi(AppHandle app, nlohmann::json args);
NetworkCommandTask disconnect_wifi(AppHandle app, nlohmann::json args);
NetworkCommandTask list_saved(AppHandle app, nlohmann::json args);
NetworkCommandTask forget_network(AppHandle app, nlohmann::json args);
NetworkCommandTask list_interfaces(AppHandle app, nlohmann::json args);
NetworkCommandTask network_info(AppHandle app, nlohmann::json args);
NetworkCommandTask connection_test(AppHandle app, nlohmann::json args);

}  // namespace devodiz::commands::network
