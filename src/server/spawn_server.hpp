#pragma once

#include "framework/app.hpp"

namespace devodiz::server {

/// Starts the shell API on shell.sock as a runtime task and returns before the socket is bound.
/// Every route runs the device command of its name from `commands::device_commands()`. A
/// runtime directory that is not this user's, or a failed bind, is logged and leaves the shell
/// API off; the shell runs on.
void spawn_server(framework::AppHandle app);

}  // namespace devodiz::server
