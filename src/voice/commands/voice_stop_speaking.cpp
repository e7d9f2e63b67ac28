#include "voice/commands/registry.hpp"
#include "voice/speech_control.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_stop_speaking(const bridge::CommandCall& call) {
    if (auto shared = voice_shared(call.app)) {
        stop_speech_now(**shared);
    }
    return nullptr;
}

}  // namespace devodiz::voice
