#pragma once

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/native.hpp"

#include <string>

namespace devodiz::commands::linux_native::dbus {

/// A failure answer: `prefix` (e.g. "D-Bus system bus unavailable: ") and the error's text.
inline Native bus_failure(const std::string& prefix, const BusError& error) {
    return Native::err(prefix + error.text());
}

inline constexpr const char* k_bus_unavailable = "D-Bus system bus unavailable: ";

}  // namespace devodiz::commands::linux_native::dbus
