#pragma once

#include "runtime/runtime.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <expected>
#include <string>
#include <vector>

namespace devodiz::commands::display {

/// How long a night-light tool must stay up to count as started: both tools exit at once when
/// they refuse their options or the compositor offers no gamma control, and they hold the
/// tint only while they run.
inline constexpr auto k_night_light_start_window = std::chrono::milliseconds(500);

/// Starts the night-light tool `argv` in the background and watches it for the start window.
/// A tool still running then is left running (its output goes on to the shell's own streams
/// and it is reaped when it ends). A tool that could not be started or has exited by then is a
/// failure whose text is the tool's first line on standard error, or its exit status when it
/// printed none.
boost::asio::awaitable<std::expected<void, std::string>> start_night_light_tool(
    runtime::Runtime& runtime, std::vector<std::string> argv);

}  // namespace devodiz::commands::display
