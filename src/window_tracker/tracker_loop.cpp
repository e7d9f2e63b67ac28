#include "window_tracker/tracker_loop.hpp"

#include "text/utf8_text.hpp"
#include "window_tracker/toplevel_state.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>

namespace devodiz::window_tracker::imp {
namespace {

constexpr std::uint32_t k_max_seat_version = 7;
constexpr std::uint32_t k_max_manager_version = 3;

/// The dispatch state of the tracker's queue: every listener below gets it as its data.
struct TrackerState {
    Shared& table;
    const ToplevelSink& emit;
    RegistryPtr registry;
    std::vector<ManagerPtr> managers;  // normally one; kept so they are released before the queue
};

/// Runs one listener's work; nothing may escape into the Wayland library's C frames.
template <class Work>
void guarded(const char* what, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[taskbar] handling %s failed: %s\n", what, error.what());
    } catch (...) {
        std::fprintf(stderr, "[taskbar] handling %s failed.\n", what);
    }
}

TrackerState& state_of(void* data) {
    return *static_cast<TrackerState*>(data);
}

/// Call with the table's mutex held: the emission then leaves in the order of the events.
void emit_snapshot(TrackerState& state) {
    state.emit(snapshot(state.table));
}

// Handle events. The window's id is the handle's object id.

void on_title(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title) {
    guarded("a title", [&] {
        Shared& table = state_of(data).table;
        std::lock_guard lock(table.mutex);
        if (auto info = table.infos.find(object_id(handle)); info != table.infos.end()) {
            info->second.title = text::utf8_lossy(title);
        }
    });
}

void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* app_id) {
    guarded("an app id", [&] {
        Shared& table = state_of(data).table;
        std::lock_guard lock(table.mutex);
        if (auto info = table.infos.find(object_id(handle)); info != table.infos.end()) {
            info->second.app_id = text::utf8_lossy(app_id);
        }
    });
}

void on_output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void on_state(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* values) {
    guarded("a state", [&] {
        const ToplevelState decoded =
            decode_toplevel_state({static_cast<const std::byte*>(values->data), values->size});
        Shared& table = state_of(data).table;
        std::lock_guard lock(table.mutex);
        if (auto info = table.infos.find(object_id(handle)); info != table.infos.end()) {
            info->second.minimized = decoded.minimized;
            info->second.activated = decoded.activated;
        }
    });
}

void on_done(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    guarded("a done", [&] {
        TrackerState& state = state_of(data);
        std::lock_guard lock(state.table.mutex);
        state.table.ready[object_id(handle)] = true;
        emit_snapshot(state);
    });
}

void on_closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    guarded("a closed", [&] {
        TrackerState& state = state_of(data);
        const std::uint32_t id = object_id(handle);
        std::lock_guard lock(state.table.mutex);
        state.table.infos.erase(id);
        state.table.ready.erase(id);
        if (auto owned = state.table.handles.extract(id)) {
            destroy_handle(std::move(owned.mapped()));
        }
        emit_snapshot(state);
    });
}

void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

constexpr zwlr_foreign_toplevel_handle_v1_listener k_handle_listener = {
    .title = on_title,
    .app_id = on_app_id,
    .output_enter = on_output,
    .output_leave = on_output,
    .state = on_state,
    .done = on_done,
    .closed = on_closed,
    .parent = on_parent,
};

// Manager events.

void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                 zwlr_foreign_toplevel_handle_v1* handle) {
    HandlePtr owned(handle);
    guarded("a new toplevel", [&] {
        TrackerState& state = state_of(data);
        zwlr_foreign_toplevel_handle_v1_add_listener(handle, &k_handle_listener, &state);
        const std::uint32_t id = object_id(handle);
        std::lock_guard lock(state.table.mutex);
        if (auto earlier = state.table.handles.find(id); earlier != state.table.handles.end()) {
            // A compositor that reuses an id before the old handle was let go. The client
            // library has already put the new handle in the id's slot; releasing the old
            // proxy would empty that slot, so it is abandoned instead.
            static_cast<void>(earlier->second.release());
        }
        state.table.handles[id] = std::move(owned);
        state.table.infos[id] = ToplevelInfo{.id = id};
        state.table.ready[id] = false;
    });
}

void on_finished(void*, zwlr_foreign_toplevel_manager_v1*) {}

constexpr zwlr_foreign_toplevel_manager_v1_listener k_manager_listener = {
    .toplevel = on_toplevel,
    .finished = on_finished,
};

// Seat events are not used.

void on_capabilities(void*, wl_seat*, std::uint32_t) {}
void on_seat_name(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener k_seat_listener = {
    .capabilities = on_capabilities,
    .name = on_seat_name,
};

// Registry events.

void bind_seat(TrackerState& state, wl_registry* registry, std::uint32_t name,
               std::uint32_t version) {
    SeatPtr seat(static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface,
                                                        std::min(version, k_max_seat_version))));
    if (!seat) {
        return;
    }
    wl_seat_add_listener(seat.get(), &k_seat_listener, &state);
    std::lock_guard lock(state.table.mutex);
    if (!state.table.seat) {
        state.table.seat = std::move(seat);
    }
    // A later seat is let go on this side only; the first one stays the argument of activation.
}

void bind_manager(TrackerState& state, wl_registry* registry, std::uint32_t name,
                  std::uint32_t version) {
    ManagerPtr manager(static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                         std::min(version, k_max_manager_version))));
    if (!manager) {
        return;
    }
    zwlr_foreign_toplevel_manager_v1_add_listener(manager.get(), &k_manager_listener, &state);
    state.managers.push_back(std::move(manager));
}

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
    guarded("a new global", [&] {
        const std::string_view offered(interface);
        if (offered == wl_seat_interface.name) {
            bind_seat(state_of(data), registry, name, version);
        } else if (offered == zwlr_foreign_toplevel_manager_v1_interface.name) {
            bind_manager(state_of(data), registry, name, version);
        }
    });
}

// A removed seat stays the stored seat; the compositor ignores requests that name it.
void on_global_remove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener k_registry_listener = {
    .global = on_global,
    .global_remove = on_global_remove,
};

/// The registry on `queue`: events of every object bound through it arrive there too.
RegistryPtr registry_on(wl_display* connection, wl_event_queue* queue) {
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(connection));
    if (!wrapper) {
        return nullptr;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    RegistryPtr registry(wl_display_get_registry(wrapper));
    wl_proxy_wrapper_destroy(wrapper);
    return registry;
}

}  // namespace

void run_tracker(Shared& table, const ToplevelSink& emit, const DisplayEnvironment& environment) {
    auto display = connect_display(environment);
    if (!display) {
        std::fprintf(stderr, "[taskbar] no Wayland display, taskbar disabled: %s\n",
                     display.error().c_str());
        return;
    }
    wl_display* const connection = display->get();  // owned by the table from here on
    {
        std::lock_guard lock(table.mutex);
        table.connection = std::move(*display);
    }

    QueuePtr queue(wl_display_create_queue(connection));
    TrackerState state{.table = table, .emit = emit, .registry = nullptr, .managers = {}};
    if (queue) {
        state.registry = registry_on(connection, queue.get());
    }
    if (state.registry) {
        wl_registry_add_listener(state.registry.get(), &k_registry_listener, &state);
        // Each pass sends what is pending, waits for the compositor without the table's mutex,
        // and runs the handlers, which take it.
        while (wl_display_dispatch_queue(connection, queue.get()) != -1) {
        }
    }
    std::fprintf(stderr, "[taskbar] Wayland connection lost, taskbar disabled.\n");

    DisplayPtr ended;
    guarded("the lost connection", [&] {
        std::lock_guard lock(table.mutex);
        ended = std::move(table.connection);
        table.clear();
        emit({});
    });
    // Every proxy goes before its queue, and the queue before the connection.
    state.managers.clear();
    state.registry.reset();
    queue.reset();
    ended.reset();
}

}  // namespace devodiz::window_tracker::imp
