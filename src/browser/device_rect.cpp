#include "browser/device_rect.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace devodiz::browser {

std::int32_t round_to_int32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);  // halves away from zero
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

DeviceRect device_rect(double x, double y, double width, double height, double scale) {
    return DeviceRect{round_to_int32(x * scale), round_to_int32(y * scale),
                      std::max<std::int32_t>(round_to_int32(width * scale), 1),
                      std::max<std::int32_t>(round_to_int32(height * scale), 1)};
}

std::string scale_text(double scale) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, scale);
    return ec == std::errc() ? std::string(buffer, end) : std::string("1");
}

}  // namespace devodiz::browser
