#pragma once

#include "runtime/child_process.hpp"

#include <expected>

namespace devodiz::runtime {

/// Starts `launch_options` by fork and exec, with the parent-death signal armed in the child
/// (see `ChildSpec::end_with_shell`), and waits only until the exec has happened. The parent's
/// pipe ends go to `parent_ends` (stdin, stdout, stderr). On failure the child, if any, is
/// reaped and the errno of the failure is reported.
std::expected<pid_t, SpawnError> fork_and_exec(const ChildSpec& launch_options,
                                               UniqueFd (&parent_ends)[3]);

}  // namespace devodiz::runtime
