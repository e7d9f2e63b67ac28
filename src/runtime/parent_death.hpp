#pragma once

#include <sys/types.h>

namespace devodiz::runtime {

/// For a freshly forked child, before its exec: asks the kernel to send `signal_number` when
/// the thread that forked it ends, whatever way the shell ends (a crash and SIGKILL included),
/// then checks that `parent` is still the parent, since it may have ended before the request
/// was made; if not, the child ends itself with that signal. Async-signal-safe. The request
/// survives the exec; it is tied to the forking thread, so fork from one that lives as long as
/// the shell (the main thread or a runtime thread).
void arm_parent_death_signal(int signal_number, pid_t parent);

}  // namespace devodiz::runtime
