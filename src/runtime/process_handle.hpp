#pragma once

#include "runtime/unique_fd.hpp"

#include <sys/types.h>

namespace devodiz::runtime {

/// Names one started process for signalling after its Child has been handed to a waiter (a
/// pump, a background reaper). Through its pidfd a signal can never reach a process that
/// reused the pid; only on kernels without pidfds is the bare pid used.
class ProcessHandle {
  public:
    ProcessHandle() = default;
    ProcessHandle(pid_t pid, UniqueFd pidfd) : pid_(pid), pidfd_(std::move(pidfd)) {}

    pid_t pid() const { return pid_; }
    explicit operator bool() const { return pid_ > 0; }

    /// Sends `signal_number`; false when the process has ended or the system refuses.
    bool send(int signal_number) const;

  private:
    pid_t pid_ = -1;
    UniqueFd pidfd_;
};

}  // namespace devodiz::runtime
