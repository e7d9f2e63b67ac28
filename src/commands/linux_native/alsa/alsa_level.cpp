#include "commands/linux_native/alsa/alsa_level.hpp"

#include <algorithm>
#include <cmath>

namespace devodiz::commands::linux_native::alsa {

std::int64_t level_from_raw(long raw, long min, long max) {
    if (max - min <= 0) {
        return 0;
    }
    // std::llround rounds halves away from zero.
    const double ratio = static_cast<double>(raw - min) / static_cast<double>(max - min);
    return std::llround(ratio * 100.0);
}

long raw_from_level(std::int64_t level, long min, long max) {
    const double fraction = static_cast<double>(clamp_level(level)) / 100.0;
    return min + std::lround(static_cast<double>(max - min) * fraction);
}

std::int64_t clamp_level(std::int64_t level) {
    return std::clamp<std::int64_t>(level, 0, 100);
}

}  // namespace devodiz::commands::linux_native::alsa
