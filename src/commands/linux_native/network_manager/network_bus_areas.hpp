#pragma once

#include "commands/linux_native/dbus/bus_work.hpp"

namespace devodiz::commands::linux_native::network_manager {

/// NetworkManager's queries and its activation calls share the network lane, each under its own
/// deadline.
inline constexpr dbus::BusArea k_network_queries{runtime::Lane::network,
                                                 runtime::k_network_query_deadline};
inline constexpr dbus::BusArea k_network_activation{runtime::Lane::network,
                                                    runtime::k_network_activation_deadline};

}  // namespace devodiz::commands::linux_native::network_manager
