#pragma once

#include "agent_context.hpp"
#include "http_types.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace devodiz::agent {

/// The notification family under "/api/notifications": the shell's forwarding ("notify"), the
/// history and its read and clear operations, the center's tasks, rules, analytics and
/// summaries. None for any other path.
std::optional<Response> notification_route(AgentContext& context, const Request& request,
                                           const nlohmann::json& body);

/// The test controls under "/_test/notifications/": "seed" adds records (and tasks).
Response notification_control(AgentContext& context, const Request& request,
                              const nlohmann::json& body);

}  // namespace devodiz::agent
