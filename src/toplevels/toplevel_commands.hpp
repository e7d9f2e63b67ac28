#pragma once

#include "commands/bridge_command.hpp"

namespace devodiz::toplevels {

// The window-tracker commands on the process's tracker table. All run on the main thread; the
// three on one window answer null, or the operation's error text as the rejection.
commands::CommandResult toplevel_list(const commands::CommandCall& call);
commands::CommandResult toplevel_activate(const commands::CommandCall& call);
commands::CommandResult toplevel_minimize(const commands::CommandCall& call);
commands::CommandResult toplevel_close(const commands::CommandCall& call);

}  // namespace devodiz::toplevels
