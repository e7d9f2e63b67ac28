#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The workflow family: "/api/workflow-graphs" POST (stored in memory, ids "wfg_1", …; an edge
/// naming a missing node answers 422 with `detail.errors`), GET and DELETE by id;
/// "/api/workflow-graphs/run" with {graph} or {graph_id} plays a run from the trigger along the
/// edges on timers, stopping at each `human` node until "/api/workflows/{id}/intervene";
/// "/api/workflows/{id}/interrupt" ends a run with `workflow_error`; GET "/api/workflows" lists
/// the set runs in progress and the played runs once they ended (then the set past ones);
/// "/api/workflows/recurring" and "/api/system/metrics" answer what a test set; POST
/// "/api/workflows" takes a wizard's workflow; "/api/crew/status" answers a fixed list of
/// personas. Drafting ("/api/workflow-graphs/compose") and the wizard's start and chat answer
/// only what a test scripts through "/_test/route".
std::span<const Route> workflow_routes();

/// The test control "/_test/workflows": {pace_ms, failing: [node ids], active, history,
/// recurring, metrics} sets the pause before each node's status, which nodes fail, and the
/// lists and host use the routes above answer.
std::span<const Route> workflow_controls();

}  // namespace devodiz::agent
