#pragma once

#include "framework/app.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// The agent's executable: `devodiz-agent` in the folder of the shell's own executable.
std::string sidecar_path_beside(std::string_view own_executable);

/// The agent's path for this process, from /proc/self/exe; an error when the shell's own path
/// is unknown (or `own_path_hidden`, as a test may ask).
std::expected<std::string, std::string> sidecar_path(bool own_path_hidden = false);

/// The start of the agent, on the main thread: unless the init system runs it, kills this
/// user's stale agents (pkill, waited for), pauses 300 ms, starts `devodiz-agent` with its
/// standard input closed at once, its output pumped to standard error and its life tied to the
/// shell's, and keeps it in `StartedAgent`. A failed start is reported and the set-up goes on;
/// only a path that cannot be formed is an error, which stops the start.
std::expected<void, std::string> launch_agent(framework::AppHandle& app,
                                              bool own_path_hidden = false);

}  // namespace devodiz::lib
