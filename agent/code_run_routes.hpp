#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The code studio's runs, all POST with `session_id`: "/api/code/chat" ({message}: a
/// checkpoint is taken and the next queued script, or a short fixed run, plays as `code_agent`
/// events), "/api/code/stop", "/api/code/answer" ({text}, recorded), "/api/code/chat/clear",
/// "/api/code/undo" ({checkpoint}: the files and the conversation go back to it),
/// "/api/code/procs" and "/api/code/procs/kill" ({pid}).
std::span<const Route> code_run_routes();

/// The test controls "/_test/code/script" ({events: [{payload, delay_ms}], drop_run_end})
/// and "/_test/code/procs" ({path, procs}).
std::span<const Route> code_run_controls();

}  // namespace devodiz::agent
