#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace devodiz::manifest {

/// The application manifest (JSON) as compiled into the program.
std::string_view manifest_json();

/// The default window icon: 32 × 32 RGBA samples, rows from the top.
std::span<const std::uint8_t> window_icon_rgba();
inline constexpr int k_window_icon_size = 32;  // px

}  // namespace devodiz::manifest
