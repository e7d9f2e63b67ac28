#pragma once

#include <functional>

namespace devodiz::runtime {

/// True on the thread that runs the GTK event loop (the owner of the default main context).
bool is_main_thread();

/// Runs `fn` on the main thread: inline when already there, otherwise queued behind the
/// closures posted before it. Never blocks the caller.
void run_on_main(std::function<void()> fn);

/// Always queues `fn` for the main thread, even when called from it.
void post_to_main(std::function<void()> fn);

}  // namespace devodiz::runtime
