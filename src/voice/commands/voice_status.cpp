#include "voice/voice_status.hpp"

#include "voice/commands/registry.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_status(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return to_json(VoiceStatus{});
    }
    return to_json(read_voice_status(**shared));
}

}  // namespace devodiz::voice
