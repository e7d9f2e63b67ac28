#include "voice/voice_status.hpp"

#include "voice/commands/voice_commands.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

commands::CommandResult voice_status(const commands::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return to_json(VoiceStatus{});
    }
    return to_json(read_voice_status(**shared));
}

}  // namespace devodiz::voice
