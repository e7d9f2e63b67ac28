#pragma once

// The NetworkManager operations behind the network commands. Each one opens its own system bus
// connection (on the network lane: the local handshake with the bus), then awaits its calls, one
// after another, and its timers on one of the runtime's event loops without holding a thread
// while NetworkManager thinks; each step ends when NetworkManager answers or the step's deadline
// passes. Each answers a `Native`; none throws and none keeps anything after it answers.

#include "commands/linux_native/dbus/native.hpp"

#include <boost/asio/awaitable.hpp>

#include <string>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::linux_native::network_manager {

using NativeTask = boost::asio::awaitable<dbus::Native>;

/// Radio switch, Wi-Fi device state and the active access point's SSID.
NativeTask wifi_status(runtime::Runtime& runtime);
/// Writes the radio switch, then reads it back five times 300 ms apart to catch a switch-back.
NativeTask toggle_wifi(runtime::Runtime& runtime, bool enable);
/// Disconnects the Wi-Fi device.
NativeTask disconnect_wifi(runtime::Runtime& runtime);
/// The saved Wi-Fi profiles by name.
NativeTask list_saved(runtime::Runtime& runtime);
/// Deletes the first saved Wi-Fi profile named `ssid`.
NativeTask forget_network(runtime::Runtime& runtime, std::string ssid);
/// Every device NetworkManager knows, in its order.
NativeTask list_interfaces(runtime::Runtime& runtime);
/// Hardware address, IPv4 address and gateway of the Wi-Fi device.
NativeTask network_info(runtime::Runtime& runtime);
/// The visible Wi-Fi networks, after a scan and a 3 s wait when `rescan`.
NativeTask list_networks(runtime::Runtime& runtime, bool rescan);
/// Adds a profile for `ssid` and activates it, then follows the activation for up to 25 s.
NativeTask connect_wifi(runtime::Runtime& runtime, std::string ssid, std::string password);

}  // namespace devodiz::commands::linux_native::network_manager
