#pragma once

#include "bridge/host_command.hpp"

namespace devodiz::pty {

// The arguments the terminal commands decode, in order.
namespace args {
using enum bridge::ArgType;
inline constexpr bridge::ArgSpec id[] = {{"id", U32}};
inline constexpr bridge::ArgSpec size[] = {{"id", U32}, {"cols", U16}, {"rows", U16}};
inline constexpr bridge::ArgSpec write[] = {{"id", U32}, {"data", Text}};
}  // namespace args

/// The terminal commands on the process's session table, sorted by name. All run on the main
/// thread: spawning and writing fail with the step's text, resizing and killing an unknown
/// session do nothing. Each shares its name with the session step it runs (pty_kill.hpp and so
/// on), told apart by its one argument, the call.
// clang-format off
#define DEVODIZ_PTY_COMMANDS(row)     \
    row(pty_kill, main, args::id)     \
    row(pty_resize, main, args::size) \
    row(pty_spawn, main, args::size)  \
    row(pty_write, main, args::write)
// clang-format on

DEVODIZ_PTY_COMMANDS(DEVODIZ_HOST_HANDLER)
inline constexpr bridge::CommandRow k_commands[] = {DEVODIZ_PTY_COMMANDS(DEVODIZ_HOST_ROW)};
static_assert(bridge::well_formed(k_commands));

}  // namespace devodiz::pty
