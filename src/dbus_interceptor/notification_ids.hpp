#pragma once

#include <atomic>
#include <cstdint>

namespace devodiz::dbus_interceptor {

/// The ids of notifications that replace no other: 1, 2, 3, … for the life of the process.
class NotificationIds {
  public:
    /// `replaces_id` when it is not 0 (the counter stays); otherwise the next new id.
    std::uint32_t id_for(std::uint32_t replaces_id) {
        if (replaces_id != 0) {
            return replaces_id;
        }
        return next_.fetch_add(1, std::memory_order_relaxed);
    }

  private:
    std::atomic<std::uint32_t> next_{1};
};

}  // namespace devodiz::dbus_interceptor
