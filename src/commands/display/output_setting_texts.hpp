#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::display {

/// "WIDTHxHEIGHT", followed by "@RATE" (the rate's shortest decimal, no unit) when a refresh
/// rate is given: 1920x1080, 1920x1080@59.94. Negative numbers keep their "-".
std::string mode_text(std::int64_t width, std::int64_t height, std::optional<double> refresh_rate);

/// The `wlr-randr` transform for a rotation: 0 → "normal", 90 → "90", 180 → "180",
/// 270 → "270"; none for any other number of degrees.
std::optional<std::string_view> transform_for_degrees(std::int64_t degrees);

/// "--on" for "on", "--off" for "off" (`state` already lower-cased); none otherwise.
std::optional<std::string_view> switch_argument(std::string_view state);

}  // namespace devodiz::commands::display
