#pragma once

// Owners of the tracker's Wayland objects. Every deleter releases the object on this side only:
// the one request the tracker sends when it lets a handle go, `destroy`, is sent by
// `destroy_handle` alone.

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <memory>

namespace devodiz::window_tracker::imp {

struct DisplayDeleter {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
struct QueueDeleter {
    void operator()(wl_event_queue* queue) const { wl_event_queue_destroy(queue); }
};
struct RegistryDeleter {
    void operator()(wl_registry* registry) const { wl_registry_destroy(registry); }
};
struct SeatDeleter {
    // Local only: the seat stays bound on the compositor's side until the connection ends.
    void operator()(wl_seat* seat) const { wl_seat_destroy(seat); }
};
struct ManagerDeleter {
    // The manager has no destructor request; no `stop` is sent either.
    void operator()(zwlr_foreign_toplevel_manager_v1* manager) const {
        zwlr_foreign_toplevel_manager_v1_destroy(manager);
    }
};
struct HandleDeleter {
    void operator()(zwlr_foreign_toplevel_handle_v1* handle) const {
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(handle));
    }
};

using DisplayPtr = std::unique_ptr<wl_display, DisplayDeleter>;
using QueuePtr = std::unique_ptr<wl_event_queue, QueueDeleter>;
using RegistryPtr = std::unique_ptr<wl_registry, RegistryDeleter>;
using SeatPtr = std::unique_ptr<wl_seat, SeatDeleter>;
using ManagerPtr = std::unique_ptr<zwlr_foreign_toplevel_manager_v1, ManagerDeleter>;
using HandlePtr = std::unique_ptr<zwlr_foreign_toplevel_handle_v1, HandleDeleter>;

/// Sends `destroy` on the handle and releases it.
inline void destroy_handle(HandlePtr handle) {
    if (handle) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle.release());
    }
}

/// The Wayland object id of a proxy: the window's id for a handle.
template <class Proxy>
std::uint32_t object_id(Proxy* proxy) {
    return wl_proxy_get_id(reinterpret_cast<wl_proxy*>(proxy));
}

}  // namespace devodiz::window_tracker::imp
