#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::lib {

// The arguments the host's own commands decode.
namespace host_args {
inline constexpr bridge::ArgSpec command[] = {{"command", bridge::ArgType::Text}};
inline constexpr bridge::ArgSpec mode[] = {{"mode", bridge::ArgType::Text}};
inline constexpr bridge::ArgSpec path[] = {{"path", bridge::ArgType::Text}};
}  // namespace host_args

/// The host's own commands, sorted by name:
/// - capture_screen {mode}: there is no capture on this platform; always rejects.
/// - close_second_screen: asks the window "second", if any, to close (carried out by the event
///   loop after the command has returned); null either way.
/// - open_path {path}: starts `xdg-open` with the path as its one argument (no shell) and the
///   shell's own standard streams, and answers null at once; the opener is reaped in the
///   background. Rejects with the system's description when it cannot be started.
/// - open_second_screen: focuses the window "second" when it exists; otherwise creates it
///   (page "index.html?screen=second", title "DevodIZ") and places it at once. Rejects with the
///   framework's description when the window cannot be created.
/// - run_command {command}: runs the text with the shell's "-c" (run_command_shell), standard
///   input empty, and answers its standard output followed by its standard error (invalid
///   UTF-8 replaced), whatever its exit status. Rejects with the system's description when the
///   shell cannot be started. Synchronous by the table, but it runs as a task: a long command
///   line must not freeze both windows.
// clang-format off
#define DEVODIZ_HOST_COMMANDS(row)                  \
    row(capture_screen, main, host_args::mode)      \
    row(close_second_screen, main)                  \
    row(open_path, main, host_args::path)           \
    row(open_second_screen, main)                   \
    row(run_command, main_task, host_args::command)
// clang-format on

DEVODIZ_HOST_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_host_commands[] = {DEVODIZ_HOST_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_host_commands));

}  // namespace devodiz::lib
