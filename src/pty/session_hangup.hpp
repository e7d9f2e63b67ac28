#pragma once

#include <sys/types.h>

#include <cstddef>

namespace devodiz::pty {

/// Sends SIGHUP, then SIGCONT (so that stopped jobs see it), to every process of the session
/// `session_id` (the id of its leader), whatever its process group: background jobs and their
/// children included. Processes that left the session (setsid) are not touched. Each process is
/// pinned by a pidfd and its session checked again before the signal, so a pid reused meanwhile
/// is never signalled. Returns how many processes were signalled.
std::size_t hang_up_session(pid_t session_id);

}  // namespace devodiz::pty
