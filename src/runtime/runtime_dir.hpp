#pragma once

#include <sys/types.h>

#include <expected>
#include <string>

namespace devodiz::runtime {

/// The directory rule: "tarni" inside `xdg_runtime_dir` when that is valid UTF-8 and names an
/// existing directory (symbolic links followed), else "/tmp/tarni-<uid>". `xdg_runtime_dir` may
/// be null (unset). The agent names its socket by the same rule.
std::string runtime_dir_for(const char* xdg_runtime_dir, uid_t uid);

/// The runtime directory of this process, by the rule above from the environment at first use.
/// Computed once per process; thread-safe.
const std::string& runtime_dir_path();
/// "<runtime dir>/tarni.sock", the agent's socket. Computed once per process; thread-safe.
const std::string& agent_sock_path();
/// "<runtime dir>/shell.sock", the shell API's socket.
const std::string& shell_sock_path();

/// Creates `dir` with mode 0700 (missing parents get the default mode), then checks without
/// following a symbolic link that it is a real directory owned by this process's user, and
/// takes group and other permissions away from it. Another user may have created the path
/// first (/tmp is shared); such a directory is refused, never used. The error names the reason.
std::expected<void, std::string> prepare_runtime_dir(const std::string& dir);

/// Checks, without creating or changing anything, that `dir` is still a real directory of this
/// process's user that nobody else may write into: /tmp is shared, so the directory can be
/// replaced after start. A directory that does not exist passes (connecting then fails on its
/// own). The error names the reason.
std::expected<void, std::string> check_runtime_dir(const std::string& dir);

/// `prepare_runtime_dir(runtime_dir_path())`, done once per process; later calls give the first
/// result. A refusal is logged once. Both the shell API server and the agent client call it and
/// stay off when it fails: a directory another user controls could hold a socket that is not
/// ours.
const std::expected<void, std::string>& ensure_runtime_dir();
/// True when `ensure_runtime_dir()` succeeded.
bool runtime_dir_trusted();

/// Removes whatever is at `socket_path` (a socket left by an earlier run, usually). Failures,
/// "nothing there" included, are ignored: a path that cannot be cleared makes the bind fail.
void remove_stale_socket(const std::string& socket_path);

}  // namespace devodiz::runtime
