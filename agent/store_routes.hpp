#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The agent's small stores under "/api/store": GET "/api/store/todos" answers the last list
/// posted ({} before any, so the reminders show their samples) and POST keeps {tasks} whole.
std::span<const Route> store_routes();

}  // namespace devodiz::agent
