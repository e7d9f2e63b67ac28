#pragma once

#include <expected>
#include <string>
#include <vector>

#include <sys/types.h>

namespace devodiz::runtime {

/// Starts `argv` (looked up on PATH, no shell) with the shell's own standard streams and waits
/// for that child only. Returns its exit status, or 128 + signal when a signal ended it.
std::expected<int, std::string> run_and_wait(const std::vector<std::string>& argv);

/// Starts `argv` (looked up on PATH, no shell) with the shell's own standard streams and
/// returns at once; the child is reaped in the background by a waiter of its own.
std::expected<pid_t, std::string> spawn_detached(const std::vector<std::string>& argv);

}  // namespace devodiz::runtime
