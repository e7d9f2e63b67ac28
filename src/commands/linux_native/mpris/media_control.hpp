#pragma once

#include "commands/linux_native/dbus/native.hpp"
#include "commands/linux_native/mpris/media_actions.hpp"

namespace devodiz::commands::linux_native::mpris {

/// Sends one media key to the user's media player: opens its own session-bus connection,
/// lists the bus's names, picks the first player of `rank_media_players` and calls the
/// action's method on it. Never throws; every failure is a `Native::err` ("D-Bus session bus
/// unavailable: …", "D-Bus error: …", "No active media player found", "Player error: …",
/// "Media control failed: …"), success is "Media: <word>". Blocks on the bus, so it runs on
/// the runtime's blocking pool; nothing outlives the call.
dbus::Native media_control(MediaAction action);

}  // namespace devodiz::commands::linux_native::mpris
