#include "commands/linux_native/login1/brightness_level.hpp"

#include <cmath>
#include <limits>

namespace devodiz::commands::linux_native::login1 {
namespace {

template <class Int>
Int saturated(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<float>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= static_cast<float>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

}  // namespace

std::int32_t brightness_percent(std::uint32_t brightness, std::uint32_t maximum) {
    const float ratio = static_cast<float>(brightness) / static_cast<float>(maximum);
    return saturated<std::int32_t>(std::round(ratio * 100.0f));
}

std::uint32_t raw_brightness(std::int64_t level, std::uint32_t maximum) {
    const float share = static_cast<float>(level) / 100.0f;
    const std::uint32_t raw =
        saturated<std::uint32_t>(std::round(share * static_cast<float>(maximum)));
    return level >= 1 && raw == 0 ? 1 : raw;
}

}  // namespace devodiz::commands::linux_native::login1
