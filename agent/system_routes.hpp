#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// What the desktop asks of the agent itself: its health, its settings, the onboarding state,
/// and the action, telemetry and reply posts that an agent with nothing to report accepts.
std::span<const Route> system_routes();

}  // namespace devodiz::agent
