#pragma once

#include "commands/bridge_command.hpp"
#include "toplevels/toplevel_commands.hpp"

namespace devodiz::toplevels {

// The arguments the window-tracker commands decode.
namespace args {
inline constexpr commands::ArgSpec id[] = {{"id", commands::ArgType::U32}};
}  // namespace args

/// The window-tracker commands, sorted by name.
inline constexpr commands::CommandRow k_commands[] = {
    {"toplevel_activate", commands::CommandMode::Sync, args::id, toplevel_activate},
    {"toplevel_close", commands::CommandMode::Sync, args::id, toplevel_close},
    {"toplevel_list", commands::CommandMode::Sync, {}, toplevel_list},
    {"toplevel_minimize", commands::CommandMode::Sync, args::id, toplevel_minimize},
};
static_assert(commands::well_formed(k_commands));

}  // namespace devodiz::toplevels
