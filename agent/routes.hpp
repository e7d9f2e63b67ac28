#pragma once

#include "agent_context.hpp"
#include "http_types.hpp"

namespace devodiz::agent {

/// Answers every route that gives one whole answer (the event stream and the chat stream are
/// served by the connection itself). Unknown paths get 404; bad input gets 400 with a message.
Response route(AgentContext& context, const Request& request);

/// True for the test control routes, which the request log leaves out.
bool is_control_path(const std::string& path);

}  // namespace devodiz::agent
