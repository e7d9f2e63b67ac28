#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// The shell of `run_command`: the value of SHELL, "/bin/sh" when it is unset or not valid
/// UTF-8. An empty value is kept (and then fails to start).
std::string run_command_shell(std::optional<std::string_view> shell_variable);

}  // namespace devodiz::lib
