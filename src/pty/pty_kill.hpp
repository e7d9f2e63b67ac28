#pragma once

#include "pty/pty_state.hpp"

#include <cstdint>

namespace devodiz::pty {

/// Removes session `id` and closes it: the end-of-input bytes go to its program; after a grace
/// period every process left in the session is hung up and its I/O thread ends. Never waits.
/// An unknown id is no error.
void pty_kill(PtyState& state, std::uint32_t id);

}  // namespace devodiz::pty
