#pragma once

#include "pty/pty_state.hpp"

#include <cstdint>

namespace devodiz::pty {

/// Removes session `id` and closes it: the end-of-input bytes go to its program, which is hung
/// up after a grace period if it is still running. An unknown id is no error.
void pty_kill(PtyState& state, std::uint32_t id);

}  // namespace devodiz::pty
