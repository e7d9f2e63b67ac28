#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace devodiz::commands::linux_native::network_manager {

/// A NetworkManager connection profile as sent: group name to key to value (a{sa{sv}}). Only the
/// two value types the commands send exist: text ("s") and bytes ("ay").
using SettingValue = std::variant<std::string, std::vector<std::uint8_t>>;
using SettingGroup = std::vector<std::pair<std::string, SettingValue>>;
using ConnectionSettings = std::vector<std::pair<std::string, SettingGroup>>;

/// The profile `connect_wifi` adds: "connection" (id, type) and "802-11-wireless" (ssid as its
/// UTF-8 bytes, infrastructure mode), plus "802-11-wireless-security" (wpa-psk and the password)
/// only when the password is not empty.
ConnectionSettings wifi_connection_settings(const std::string& ssid, const std::string& password);

}  // namespace devodiz::commands::linux_native::network_manager
