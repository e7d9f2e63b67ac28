#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::pty {

/// The terminal commands: pty_spawn, pty_write, pty_resize and pty_kill.
void register_pty_commands(lib::CommandHandlers& handlers);

}  // namespace devodiz::pty
