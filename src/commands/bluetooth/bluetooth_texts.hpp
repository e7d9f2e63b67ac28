#pragma once

namespace devodiz::commands::bluetooth {

// The answers of the Bluetooth commands that judge their options before BlueZ is asked.
// Two texts for a missing address, on purpose: the access layer's has no full stop, the one of
// the commands that need an address (pair, remove) has one.
inline constexpr const char* k_mac_required_by_command = "MAC address required.";
inline constexpr const char* k_provide_mac_or_name = "Provide 'mac' or 'name'.";

}  // namespace devodiz::commands::bluetooth
