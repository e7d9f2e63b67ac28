#pragma once

#include "framework/app.hpp"

#include <chrono>
#include <optional>

namespace devodiz::server {

/// Starts the shell API on shell.sock as a runtime task and returns before the socket is bound.
/// Every route runs the device command of its name from `commands::device_commands()`. A
/// runtime directory that is not this user's, or a failed bind, is logged and leaves the shell
/// API off; the shell runs on. `request_stall_timeout`, when given, replaces the product's
/// `k_request_stall_timeout` (a test's shorter wait).
void spawn_server(
    framework::AppHandle app,
    std::optional<std::chrono::steady_clock::duration> request_stall_timeout = std::nullopt);

}  // namespace devodiz::server
