#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::lib {

/// `capture_screen` {mode}: there is no capture on this platform; always rejects.
CommandResult capture_screen(const CommandCall& call);

}  // namespace devodiz::lib
