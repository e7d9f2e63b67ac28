#pragma once

#include <sys/types.h>

namespace devodiz::runtime {

// The steps every forked child of the shell takes before its exec; async-signal-safe.

/// Every signal back to its default disposition and an empty mask, as a new program expects,
/// then the request for `death_signal` at the parent's death (`arm_parent_death_signal`).
void reset_signals_and_arm(int death_signal, pid_t parent);

/// Marks every descriptor from 3 up close-on-exec, so that nothing of the shell's (sockets,
/// pidfds, other children's pipes and terminals) reaches the program; where the kernel cannot,
/// closes them, all but `keep` (an error pipe that closes itself at the exec).
void close_descriptors_at_exec(int keep);

/// In the parent, once its own copy of the writing end is closed: waits until the child's exec
/// has closed the close-on-exec `error_pipe` (0) or the child has written its errno there.
int exec_error_of(int error_pipe);

}  // namespace devodiz::runtime
