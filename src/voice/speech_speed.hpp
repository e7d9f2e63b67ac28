#pragma once

namespace devodiz::voice {

/// Clamps a speech speed into 0.5 to 2.0 (the ends themselves stay); a NaN is the normal speed.
float clamp_speed(float speed);

}  // namespace devodiz::voice
