#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The specialized agents' tasks: "/api/specialized-agents/{id}/run" starts one (a scripted run:
/// "running" with its step counting up, then "awaiting_approval" for SEND_EMAIL, then after
/// approval or rejection "running" again and "completed" with its plan); "…/history" lists an
/// agent's tasks, "…/history/{t}" reads or deletes one, "…/cancel", "…/approve" and "…/reject"
/// act on it, "…/chat/{t}" adds a message. Every change emits `thread_update` {thread_id}.
std::span<const Route> task_routes();

/// The test control "/_test/tasks": {step_ms, steps} sets the pace of the runs started next.
std::span<const Route> task_controls();

}  // namespace devodiz::agent
