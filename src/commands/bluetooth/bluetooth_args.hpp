#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>

namespace devodiz::commands::bluetooth {

// How the Bluetooth commands read their options out of `args`. An `args` that is not an object
// has none of them; a key of another JSON type counts as absent.

inline constexpr std::chrono::seconds k_scan_default{5};
inline constexpr std::chrono::seconds k_scan_shortest{1};
inline constexpr std::chrono::seconds k_scan_longest{30};

/// `toggle_bluetooth`: `state` lower-cased (full Unicode mapping, no trimming): "on" is true,
/// "off" false; anything else, also a missing `state`, is none. `enable` is not read.
std::optional<bool> requested_power(const nlohmann::json& args);

/// `scan_bluetooth`: `timeout` when it is a JSON integer of zero or more, raised to 1 s and
/// capped at 30 s; 5 s for anything else (absent, negative, 5.0, 2.5, "10", null, true).
std::chrono::seconds scan_wait(const nlohmann::json& args);

/// `mac` exactly as sent when it is a JSON string, else the empty text.
std::string mac_text(const nlohmann::json& args);

/// Whether `name` is a non-empty JSON string (its value is used for nothing else).
bool name_given(const nlohmann::json& args);

}  // namespace devodiz::commands::bluetooth
