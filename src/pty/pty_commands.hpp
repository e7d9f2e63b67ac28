#pragma once

#include "commands/bridge_command.hpp"

namespace devodiz::pty {

// The terminal commands on the process's session table. All run on the main thread: spawning
// and writing fail with the step's text, resizing and killing an unknown session do nothing.
commands::CommandResult spawn_command(const commands::CommandCall& call);
commands::CommandResult write_command(const commands::CommandCall& call);
commands::CommandResult resize_command(const commands::CommandCall& call);
commands::CommandResult kill_command(const commands::CommandCall& call);

}  // namespace devodiz::pty
