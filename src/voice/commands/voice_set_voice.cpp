#include "voice/commands/registry.hpp"
#include "voice/speech_speed.hpp"
#include "voice/voice_backends.hpp"

namespace devodiz::voice {

bridge::CommandResult voice_set_voice(const bridge::CommandCall& call) {
    auto shared = voice_shared(call.app);
    if (!shared) {
        return nullptr;
    }
    (*shared)->sid = call.args.i32("speakerId");
    const float speed = clamp_speed(call.args.f32("speed"));
    std::lock_guard lock((*shared)->speed_lock);
    (*shared)->speed = speed;
    return nullptr;
}

}  // namespace devodiz::voice
