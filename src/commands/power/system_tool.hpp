#pragma once

#include "runtime/child_process.hpp"

#include <boost/asio/awaitable.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devodiz::commands::power {

/// Runs `argv` (no shell; argv[0] found on PATH) with the shell's own standard input and error,
/// and standard output as given, and waits for it without blocking a thread and without a
/// time-out. The exit status when the tool exited by itself; nothing when it could not be
/// started, could not be waited for, or was ended by a signal.
boost::asio::awaitable<std::optional<int>> run_system_tool(
    std::vector<std::string> argv, runtime::Stdio out = runtime::Stdio::Inherit);

/// True when the tool started and exited with status 0.
boost::asio::awaitable<bool> system_tool_succeeds(std::vector<std::string> argv);

}  // namespace devodiz::commands::power
