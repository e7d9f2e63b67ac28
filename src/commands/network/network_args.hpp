#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devodiz::commands::network {

// How the network commands read their options out of `args`. An `args` that is not an object
// has none of them.

/// `toggle_wifi`: `enable` when it is a JSON bool; else `state` when it is the text "on" or
/// "off" in any letter case (no trimming); else none.
std::optional<bool> requested_radio(const nlohmann::json& args);

/// `list_networks`: `rescan` when it is a JSON bool, else true.
bool rescan_requested(const nlohmann::json& args);

/// `ssid` when it is a non-empty JSON string, unchanged.
std::optional<std::string> ssid_argument(const nlohmann::json& args);

/// `password` when it is a JSON string, else the empty text (an open network).
std::string password_argument(const nlohmann::json& args);

}  // namespace devodiz::commands::network
