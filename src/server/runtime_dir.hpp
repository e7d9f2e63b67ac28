#pragma once

#include <string>

namespace devodiz::server {

/// The runtime directory: "tarni" inside $XDG_RUNTIME_DIR when that names a directory, else
/// "/tmp/tarni-<uid>". Computed once per process; thread-safe.
const std::string& runtime_dir_path();
/// "<runtime dir>/tarni.sock", the agent's socket. Computed once per process; thread-safe.
const std::string& agent_sock_path();
/// "<runtime dir>/shell.sock", the shell API's socket.
const std::string& shell_sock_path();

}  // namespace devodiz::server
