#pragma once

#include "window_tracker/shared.hpp"
#include "window_tracker/toplevel_info.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace devodiz::window_tracker::imp {

// The window commands on the tracker's table. Each holds the table's mutex for its lookup and
// its one request, then again for the flush; none waits for the tracker's dispatch. Success
// means the request was handed to the compositor; the window's new state comes back through
// the tracker's events. They change nothing in the table themselves.

/// The ready windows, ordered by id. Never fails.
std::vector<ToplevelInfo> list(Shared& table);

/// Sends `activate` with the stored seat. Errors: "unknown toplevel" (checked first), "no seat".
std::expected<void, std::string> activate(Shared& table, std::uint32_t id);

/// Sends `set_minimized` (again, if the window is minimised already). Error: "unknown toplevel".
std::expected<void, std::string> minimize(Shared& table, std::uint32_t id);

/// Sends `close`. Error: "unknown toplevel".
std::expected<void, std::string> close(Shared& table, std::uint32_t id);

/// Writes every queued request to the compositor, if the tracker is connected; errors ignored.
void flush(Shared& table);

}  // namespace devodiz::window_tracker::imp
