#pragma once

#include "commands/linux_native/native.hpp"

#include <cstdint>

namespace devodiz::commands::linux_native {

/// Sets the backlight chosen by `read_backlight` to `level` percent (0..100): writes the raw
/// level to its `brightness` attribute, and when that write fails for any reason asks logind to
/// set it for the caller's session instead. The answer names the level, never the raw value;
/// when logind fails too only its error is named. Blocking: use from the blocking pool.
Native set_brightness(std::int64_t level);

}  // namespace devodiz::commands::linux_native
