#pragma once

#include "commands/linux_native/dbus/bus_value.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace devodiz::commands::linux_native::network_manager {

/// The security label of an access point from its `Flags`, `WpaFlags` and `RsnFlags`: "WPA2" when
/// it offers RSN, else "WPA" when it offers WPA, else "WEP" when the privacy bit is set, else "".
std::string ap_security(std::uint32_t flags, std::uint32_t wpa_flags, std::uint32_t rsn_flags);

/// The text of a D-Bus string value; none for every other type (object paths, numbers, bytes).
std::optional<std::string> ov_str(const dbus::BusValue& value);

/// SSID bytes as text: UTF-8, each ill-formed sequence replaced by one U+FFFD per maximal
/// subpart. Never fails.
std::string ssid_text(std::span<const std::uint8_t> bytes);

}  // namespace devodiz::commands::linux_native::network_manager
