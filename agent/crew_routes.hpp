#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The confirmation and the crew family: POST "/api/confirm" (performed, and said so),
/// "/api/crew/assemble" (a fixed crew), "/api/crew/run" (a session id; the next queued script
/// plays) and "/api/crew/{id}/stop" (the rest of that session's script is dropped and its end
/// emitted).
std::span<const Route> crew_routes();

/// The test control "/_test/crew/script": {events: [{type, payload, delay_ms}],
/// answer_delay_ms} queues what the next run plays; a payload that names no session is given
/// the run's id.
std::span<const Route> crew_controls();

}  // namespace devodiz::agent
