#pragma once

#include "framework/app.hpp"

#include <expected>
#include <functional>
#include <string>

namespace devodiz::window_tracker {

namespace imp {

/// Starts `body` on a new thread of its own. Throws std::system_error when no thread can be
/// created, as std::thread does.
using ThreadLauncher = std::function<void(std::function<void()> body)>;

/// The default launcher: a detached thread without a name, with the default stack.
void launch_detached(std::function<void()> body);

/// Starts the window tracker on its own thread, with the process's table and environment, and
/// returns at once; every list of windows is sent to the interface as "toplevels_changed".
/// Fails with "failed to spawn thread" when the thread cannot be created (nothing is started).
std::expected<void, std::string> start(framework::AppHandle app,
                                       const ThreadLauncher& launch = launch_detached);

}  // namespace imp

/// Starts the window tracker thread; an error only when the thread cannot be created, or when
/// `refuse_thread` (a test's way to show what a start failing after the agent's launch leaves
/// behind).
std::expected<void, std::string> start_tracker(framework::AppHandle app,
                                               bool refuse_thread = false);

}  // namespace devodiz::window_tracker
