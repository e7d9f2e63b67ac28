#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The workflow family: "/api/workflow-graphs" POST (stored in memory, ids "wfg_1", …; an edge
/// naming a missing node answers 422 with `detail.errors`), GET and DELETE by id;
/// "/api/workflow-graphs/run" with {graph} or {graph_id} plays a run from the trigger along the
/// edges on timers, stopping at each `human` node until "/api/workflows/{id}/intervene";
/// "/api/workflows/{id}/interrupt" ends a run with `workflow_error`; "/api/crew/status" answers
/// a fixed list of personas.
std::span<const Route> workflow_routes();

/// The test control "/_test/workflows": {pace_ms, failing: [node ids]} sets the pause before
/// each node's status and which nodes fail.
std::span<const Route> workflow_controls();

}  // namespace devodiz::agent
