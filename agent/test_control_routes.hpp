#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The test controls every suite uses, under "/_test/": the request log, the agent's state,
/// events to emit or bytes to play on the event streams, the echo's and the health check's
/// answers, and scripted answers for any route ("/_test/route", optionally for one tool).
std::span<const Route> test_control_routes();

}  // namespace devodiz::agent
