#pragma once

#include "framework/app.hpp"

namespace devodiz::server {

/// Starts the shell API on shell.sock as a runtime task; a failure to bind is logged and leaves
/// the shell API off.
void spawn_server(framework::AppHandle app);

}  // namespace devodiz::server
