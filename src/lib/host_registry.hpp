#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::lib {

/// The host's own commands: run_command, open_path, capture_screen and the second screen.
void register_host_commands(CommandHandlers& handlers);

}  // namespace devodiz::lib
