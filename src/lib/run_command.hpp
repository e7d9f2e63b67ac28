#pragma once

#include "lib/command_handlers.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// The shell of `run_command`: the value of SHELL, "/bin/sh" when it is unset or not valid
/// UTF-8. An empty value is kept (and then fails to start).
std::string run_command_shell(std::optional<std::string_view> shell_variable);

/// `run_command` {command}: runs the text with the shell's "-c", standard input empty, and
/// resolves with its standard output followed by its standard error (invalid UTF-8 replaced),
/// whatever its exit status. Rejects with the system's description when the shell cannot be
/// started. Runs as a task, so the windows stay live while the command line runs.
boost::asio::awaitable<CommandResult> run_command(CommandCall call);

}  // namespace devodiz::lib
