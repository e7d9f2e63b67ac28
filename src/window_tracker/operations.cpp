#include "window_tracker/operations.hpp"

#include <functional>

namespace devodiz::window_tracker::imp {
namespace {

constexpr const char* k_unknown = "unknown toplevel";
constexpr const char* k_no_seat = "no seat";

using Request = std::function<std::expected<void, std::string>(zwlr_foreign_toplevel_handle_v1*,
                                                               const Shared& table)>;

/// Looks the id up among the handles (announced windows, ready or not), sends the request with
/// the mutex held, then flushes.
std::expected<void, std::string> send_to(Shared& table, std::uint32_t id, const Request& send) {
    {
        std::lock_guard lock(table.mutex);
        const auto handle = table.handles.find(id);
        if (handle == table.handles.end() || !handle->second) {
            return std::unexpected(std::string(k_unknown));
        }
        if (auto sent = send(handle->second.get(), table); !sent) {
            return sent;
        }
    }
    flush(table);
    return {};
}

}  // namespace

std::vector<ToplevelInfo> list(Shared& table) {
    std::lock_guard lock(table.mutex);
    return snapshot(table);
}

std::expected<void, std::string> activate(Shared& table, std::uint32_t id) {
    return send_to(table, id,
                   [](zwlr_foreign_toplevel_handle_v1* handle,
                      const Shared& locked) -> std::expected<void, std::string> {
                       if (!locked.seat) {
                           return std::unexpected(std::string(k_no_seat));
                       }
                       zwlr_foreign_toplevel_handle_v1_activate(handle, locked.seat.get());
                       return {};
                   });
}

std::expected<void, std::string> minimize(Shared& table, std::uint32_t id) {
    return send_to(table, id,
                   [](zwlr_foreign_toplevel_handle_v1* handle,
                      const Shared&) -> std::expected<void, std::string> {
                       zwlr_foreign_toplevel_handle_v1_set_minimized(handle);
                       return {};
                   });
}

std::expected<void, std::string> close(Shared& table, std::uint32_t id) {
    return send_to(table, id,
                   [](zwlr_foreign_toplevel_handle_v1* handle,
                      const Shared&) -> std::expected<void, std::string> {
                       zwlr_foreign_toplevel_handle_v1_close(handle);
                       return {};
                   });
}

void flush(Shared& table) {
    std::lock_guard lock(table.mutex);
    if (table.connection) {
        static_cast<void>(wl_display_flush(table.connection.get()));
    }
}

}  // namespace devodiz::window_tracker::imp
