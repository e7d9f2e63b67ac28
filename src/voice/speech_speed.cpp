#include "voice/speech_speed.hpp"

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

}  // namespace devodiz::voice
