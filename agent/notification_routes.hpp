#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The notification family under "/api/notifications": the shell's forwarding ("notify"), the
/// history and its read and clear operations, the center's tasks, rules, analytics and
/// summaries.
std::span<const Route> notification_routes();

/// The test control "/_test/notifications/seed", which adds records (and tasks).
std::span<const Route> notification_controls();

}  // namespace devodiz::agent
