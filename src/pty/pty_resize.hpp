#pragma once

#include "pty/pty_state.hpp"

#include <cstdint>

namespace devodiz::pty {

/// Sets session `id`'s terminal to `cols` by `rows`; an unknown id and a failed resize alike
/// change nothing and are not reported.
void pty_resize(PtyState& state, std::uint32_t id, std::uint16_t cols, std::uint16_t rows);

}  // namespace devodiz::pty
