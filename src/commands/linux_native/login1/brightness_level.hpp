#pragma once

#include <cstdint>

namespace devodiz::commands::linux_native::login1 {

// Both conversions are made in single precision and round halves away from zero; their worked
// values (70 % of 255 → 179) depend on that.

/// The brightness as a percentage of the maximum (not clamped: above the maximum gives more
/// than 100), saturated to the 32-bit range. `maximum` is not 0.
std::int32_t brightness_percent(std::uint32_t brightness, std::uint32_t maximum);

/// The raw level for a percentage of 0..100. Only level 0 gives raw level 0: a level that
/// rounds down to nothing gives 1.
std::uint32_t raw_brightness(std::int64_t level, std::uint32_t maximum);

}  // namespace devodiz::commands::linux_native::login1
