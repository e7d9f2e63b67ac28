#pragma once

#include "framework/app.hpp"
#include "pty/pty_state.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace devodiz::pty {

/// Starts the user's login shell on a new pseudo-terminal of `cols` by `rows` and stores the
/// session under `id`, closing a session stored there before; output streams as
/// "pty://output" events, at the pace of the page of `own_view` (the caller's view; empty when
/// unknown). On failure the table is unchanged (an older session with the id included) and the
/// error is the failed step's text.
std::expected<void, std::string> pty_spawn(framework::AppHandle app, PtyState& state,
                                           std::uint32_t id, std::uint16_t cols, std::uint16_t rows,
                                           std::string own_view = {});

}  // namespace devodiz::pty
