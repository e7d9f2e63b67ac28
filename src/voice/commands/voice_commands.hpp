#pragma once

#include "commands/bridge_command.hpp"

namespace devodiz::voice {

// The seven voice commands. They run on the main thread and return at once: loading, synthesis
// and recognition happen on the voice threads, which answer through events.
commands::CommandResult voice_init(const commands::CommandCall& call);
commands::CommandResult voice_start_listening(const commands::CommandCall& call);
commands::CommandResult voice_stop_listening(const commands::CommandCall& call);
commands::CommandResult voice_speak(const commands::CommandCall& call);
commands::CommandResult voice_stop_speaking(const commands::CommandCall& call);
commands::CommandResult voice_status(const commands::CommandCall& call);
commands::CommandResult voice_set_voice(const commands::CommandCall& call);

/// Clamps a speech speed into 0.5 to 2.0 (the ends themselves stay).
float clamp_speed(float speed);

}  // namespace devodiz::voice
