#pragma once

#include "commands/linux_native/bus_error.hpp"
#include "commands/linux_native/native.hpp"

#include <string>

namespace devodiz::commands::linux_native {

/// A failure answer: `prefix` (e.g. "D-Bus system bus unavailable: ") and the error's text.
inline Native bus_failure(const std::string& prefix, const BusError& error) {
    return Native::err(prefix + error.text());
}

inline constexpr const char* k_bus_unavailable = "D-Bus system bus unavailable: ";
inline constexpr const char* k_nm_unavailable = "NetworkManager unavailable: ";
inline constexpr const char* k_no_wifi_device = "No Wi-Fi device found";

}  // namespace devodiz::commands::linux_native
