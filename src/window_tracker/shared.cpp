#include "window_tracker/shared.hpp"

#include <algorithm>

namespace devodiz::window_tracker::imp {

void Shared::clear() {
    handles.clear();
    infos.clear();
    ready.clear();
    seat.reset();
    connection.reset();
}

std::vector<ToplevelInfo> snapshot(const Shared& table) {
    std::vector<ToplevelInfo> list;
    list.reserve(table.infos.size());
    for (const auto& [id, info] : table.infos) {
        const auto flag = table.ready.find(id);
        if (flag != table.ready.end() && flag->second) {
            list.push_back(info);
        }
    }
    std::ranges::sort(list, {}, &ToplevelInfo::id);
    return list;
}

Shared& shared() {
    // The one piece of process-wide state of the window tracker, guarded by its own mutex. It
    // is never destroyed: the tracker thread may still be waiting on the connection while the
    // process exits, and tearing the table down under it would pull the connection away.
    static Shared* const table = new Shared;
    return *table;
}

}  // namespace devodiz::window_tracker::imp
