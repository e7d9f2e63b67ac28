#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::voice {

// The seven voice commands. They run on the main thread and return at once: loading, synthesis
// and recognition happen on the voice threads, which answer through events.
lib::CommandResult voice_init(const lib::CommandCall& call);
lib::CommandResult voice_start_listening(const lib::CommandCall& call);
lib::CommandResult voice_stop_listening(const lib::CommandCall& call);
lib::CommandResult voice_speak(const lib::CommandCall& call);
lib::CommandResult voice_stop_speaking(const lib::CommandCall& call);
lib::CommandResult voice_status(const lib::CommandCall& call);
lib::CommandResult voice_set_voice(const lib::CommandCall& call);

/// Clamps a speech speed into 0.5 to 2.0 (the ends themselves stay).
float clamp_speed(float speed);

}  // namespace devodiz::voice
