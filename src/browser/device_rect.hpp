#pragma once

#include <cstdint>
#include <string>

namespace devodiz::browser {

/// A rectangle in device pixels.
struct DeviceRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 1;
    std::int32_t height = 1;
};

/// `value` to the nearest integer, halves away from zero, saturated to the 32-bit range; NaN
/// gives 0.
std::int32_t round_to_int32(double value);

/// The logical rectangle times `scale`, rounded; width and height are at least 1.
DeviceRect device_rect(double x, double y, double width, double height, double scale);

/// The scale factor as a log line writes it: its shortest decimal form ("1", "1.5", "2").
std::string scale_text(double scale);

}  // namespace devodiz::browser
