#pragma once

#include "window_tracker/toplevel_info.hpp"
#include "window_tracker/wayland_objects.hpp"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace devodiz::window_tracker::imp {

/// The tracker's table, shared by the tracker thread (which fills it from the compositor's
/// events) and the window commands on the main thread. Every field is guarded by `mutex`.
///
/// Lock order: a holder of `mutex` may send requests and flush the connection (the Wayland
/// library takes its own lock for that and never waits for this one while holding it), and may
/// emit (which only queues). Nothing waits for the main thread or for the compositor while
/// holding it.
struct Shared {
    std::mutex mutex;

    /// The three maps gain and lose an id together; `ready` may also hold ids without a record
    /// (a `done` for an unknown id), which list nothing.
    std::unordered_map<std::uint32_t, HandlePtr> handles;
    std::unordered_map<std::uint32_t, ToplevelInfo> infos;
    std::unordered_map<std::uint32_t, bool> ready;  // false until the id's first `done`

    SeatPtr seat;  // the first seat the compositor announced; the argument of `activate`
    // The tracker's connection, present while it runs, so the commands can flush their
    // requests. Handles and the seat belong to it: they are released before it.
    DisplayPtr connection;

    /// Releases every window, the seat and the connection, in that order.
    void clear();
};

/// The ready windows, copied and ordered by id (smallest first). Call with `table.mutex` held.
std::vector<ToplevelInfo> snapshot(const Shared& table);

/// The process's one table, created empty by its first user.
Shared& shared();

}  // namespace devodiz::window_tracker::imp
