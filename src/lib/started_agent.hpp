#pragma once

#include "runtime/process_handle.hpp"

#include <mutex>

namespace devodiz::lib {

/// The agent this shell started itself, registered as shared state, so that the shell ends
/// that one process and nothing else: at exit, and when the start fails after the launch.
class StartedAgent {
  public:
    void keep(runtime::ProcessHandle process);

    /// SIGKILL to the agent this shell started, at most once; nothing when none was started or
    /// it has ended already.
    void end();

  private:
    std::mutex mutex_;
    runtime::ProcessHandle process_;  // guarded by mutex_
};

}  // namespace devodiz::lib
