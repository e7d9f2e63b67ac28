#pragma once

#include "window_tracker/display_connection.hpp"
#include "window_tracker/shared.hpp"
#include "window_tracker/toplevel_info.hpp"

#include <functional>
#include <vector>

namespace devodiz::window_tracker::imp {

/// Receives every new list of ready windows, ordered by id. Called on the tracker thread with
/// the table's mutex held, so it must only hand the list on (queue it), never wait.
using ToplevelSink = std::function<void(const std::vector<ToplevelInfo>& list)>;

/// The tracker thread's whole work: connects to the compositor the environment names, stores
/// the connection in `table`, binds the first seat and the foreign-toplevel manager, and keeps
/// `table` up to date from their events, calling `emit` at every `done` and `closed`, until a
/// dispatch pass fails.
///
/// Without a display it writes "[taskbar] no Wayland display, taskbar disabled: <why>" and
/// returns with `table` untouched. When the connection is lost it writes "[taskbar] Wayland
/// connection lost, taskbar disabled.", empties `table` (windows, seat and connection, so the
/// window commands answer "unknown toplevel" instead of pretending to reach a compositor),
/// emits the empty list and returns. It never reconnects.
void run_tracker(Shared& table, const ToplevelSink& emit, const DisplayEnvironment& environment);

}  // namespace devodiz::window_tracker::imp
