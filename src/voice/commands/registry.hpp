#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::voice {

/// Registers the seven voice commands.
void register_voice_commands(lib::CommandHandlers& handlers);

}  // namespace devodiz::voice
