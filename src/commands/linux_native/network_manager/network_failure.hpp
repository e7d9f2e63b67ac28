#pragma once

#include "commands/linux_native/dbus/bus_failure.hpp"

namespace devodiz::commands::linux_native::network_manager {

inline constexpr const char* k_nm_unavailable = "NetworkManager unavailable: ";
inline constexpr const char* k_no_wifi_device = "No Wi-Fi device found";

}  // namespace devodiz::commands::linux_native::network_manager
