#pragma once

#include <cstddef>
#include <span>

namespace devodiz::window_tracker::imp {

/// What the tracker reads from a handle's `state` array.
struct ToplevelState {
    bool minimized = false;  // some value is 1
    bool activated = false;  // some value is 2
};

/// Reads the array as 32-bit values in the machine's byte order; a trailing group of fewer
/// than four bytes is ignored, and values other than 1 and 2 (maximised, full-screen, values
/// the protocol does not define) change nothing.
ToplevelState decode_toplevel_state(std::span<const std::byte> bytes);

}  // namespace devodiz::window_tracker::imp
