#pragma once

#include <cstdint>

namespace devodiz::commands::linux_native::alsa {

/// The percentage of a raw mixer value within [min, max], rounded to the nearest integer with
/// halves away from zero and not clamped; 0 when the range is empty (max - min <= 0).
std::int64_t level_from_raw(long raw, long min, long max);

/// The raw mixer value for a percentage: `level` clamped to 0..100, then
/// min + round((max - min) * (level / 100)) with halves away from zero.
long raw_from_level(std::int64_t level, long min, long max);

/// `level` limited to 0..100.
std::int64_t clamp_level(std::int64_t level);

}  // namespace devodiz::commands::linux_native::alsa
