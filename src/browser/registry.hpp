#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::browser {

/// The eight browser commands, sharing one table of pending page reads.
void register_browser_commands(lib::CommandHandlers& handlers);

}  // namespace devodiz::browser
