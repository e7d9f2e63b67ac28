#pragma once

#include "commands/bridge_command.hpp"
#include "pty/pty_commands.hpp"

namespace devodiz::pty {

// The arguments the terminal commands decode, in order.
namespace args {
using enum commands::ArgType;
inline constexpr commands::ArgSpec id[] = {{"id", U32}};
inline constexpr commands::ArgSpec size[] = {{"id", U32}, {"cols", U16}, {"rows", U16}};
inline constexpr commands::ArgSpec write[] = {{"id", U32}, {"data", Text}};
}  // namespace args

/// The terminal commands, sorted by name.
inline constexpr commands::CommandRow k_commands[] = {
    {"pty_kill", commands::CommandMode::Sync, args::id, kill_command},
    {"pty_resize", commands::CommandMode::Sync, args::size, resize_command},
    {"pty_spawn", commands::CommandMode::Sync, args::size, spawn_command},
    {"pty_write", commands::CommandMode::Sync, args::write, write_command},
};
static_assert(commands::well_formed(k_commands));

}  // namespace devodiz::pty
