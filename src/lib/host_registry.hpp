#pragma once

#include "commands/bridge_command.hpp"
#include "lib/capture_screen.hpp"
#include "lib/open_path.hpp"
#include "lib/run_command.hpp"
#include "lib/second_screen.hpp"

namespace devodiz::lib {

// The arguments the host's own commands decode.
namespace host_args {
inline constexpr commands::ArgSpec command[] = {{"command", commands::ArgType::Text}};
inline constexpr commands::ArgSpec mode[] = {{"mode", commands::ArgType::Text}};
inline constexpr commands::ArgSpec path[] = {{"path", commands::ArgType::Text}};
}  // namespace host_args

/// The host's own commands, sorted by name. run_command is synchronous by the table, but the
/// shell command runs as a task: a long command line must not freeze both windows.
inline constexpr commands::CommandRow k_host_commands[] = {
    {"capture_screen", commands::CommandMode::Sync, host_args::mode, capture_screen},
    {"close_second_screen", commands::CommandMode::Sync, {}, close_second_screen},
    {"open_path", commands::CommandMode::Sync, host_args::path, open_path},
    {"open_second_screen", commands::CommandMode::Sync, {}, open_second_screen},
    {"run_command", commands::CommandMode::Sync, host_args::command, run_command},
};
static_assert(commands::well_formed(k_host_commands));

}  // namespace devodiz::lib
