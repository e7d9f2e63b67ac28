#pragma once

#include "pty/pty_state.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// Queues `data` (its UTF-8 bytes) for session `id`'s program, behind earlier writes, and never
/// waits; nothing to do without such a session. A write larger than the input queue's room is
/// refused whole with a text saying so; a terminal that refuses input gives its system text.
/// The session stays either way.
std::expected<void, std::string> pty_write(PtyState& state, std::uint32_t id,
                                           std::string_view data);

}  // namespace devodiz::pty
