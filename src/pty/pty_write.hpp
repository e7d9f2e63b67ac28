#pragma once

#include "pty/pty_state.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// Writes `data` (its UTF-8 bytes) to session `id`'s terminal; nothing to do without such a
/// session. A failed write is its system text; the session stays.
std::expected<void, std::string> pty_write(PtyState& state, std::uint32_t id,
                                           std::string_view data);

}  // namespace devodiz::pty
