#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::pty {

/// What the start of a terminal session reads from the desktop shell's surroundings. Values that
/// are not valid UTF-8 count as unset.
struct LaunchInputs {
    std::vector<std::string> environment;      // "NAME=value" entries, as in environ
    std::optional<std::string> current_dir;    // the shell's own working directory, if readable
    std::optional<std::string> account_home;   // home directory from the user database
    std::optional<std::string> account_shell;  // login shell from the user database
    std::function<bool(const std::string&)> is_directory;
    std::function<bool(const std::string&)> is_executable;
};

/// How a session's program is started: the program with "-l", its environment, and the
/// directories to try as its working directory, in order (none may exist: then it starts
/// wherever the desktop shell is).
struct SessionLaunch {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    std::vector<std::string> working_dirs;
};

/// The user's shell (SHELL, else "/bin/bash") as a login shell, with TERM "xterm-256color" and
/// the agent's tool directory put first on PATH when one exists.
SessionLaunch plan_session_launch(const LaunchInputs& inputs);

/// The inputs of this process: its environment, working directory and user database entry.
LaunchInputs current_launch_inputs();

}  // namespace devodiz::pty
