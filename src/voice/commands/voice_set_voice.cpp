#include "voice/commands/voice_commands.hpp"
#include "voice/voice_backends.hpp"

#include <algorithm>

namespace devodiz::voice {
namespace {

constexpr float k_min_speed = 0.5f;
constexpr float k_max_speed = 2.0f;

}  // namespace

float clamp_speed(float speed) {
    // A NaN would compare false both ways and slip through a plain clamp.
    if (speed != speed) {
        return 1.0f;
    }
    return std::clamp(speed, k_min_speed, k_max_speed);
}

commands::CommandResult voice_set_voice(const commands::CommandCall& call) {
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
