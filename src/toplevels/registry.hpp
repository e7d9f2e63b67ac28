#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::toplevels {

/// Adds the synchronous window-tracker commands: `toplevel_list`, `toplevel_activate`,
/// `toplevel_minimize` and `toplevel_close`, on the process's tracker table.
void register_toplevel_commands(lib::CommandHandlers& handlers);

}  // namespace devodiz::toplevels
