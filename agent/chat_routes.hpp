#pragma once

#include "agent_context.hpp"
#include "http_types.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace devodiz::agent {

/// The saved chats: GET "/api/chats", and GET, PATCH ({title}) and DELETE "/api/chats/{id}"
/// with the id percent-encoded as one segment. None for any other path.
std::optional<Response> chat_route(AgentContext& context, const Request& request,
                                   const nlohmann::json& body);

/// The test control "/_test/chats": {chats: [...]} replaces every saved chat.
Response chat_seed(AgentContext& context, const nlohmann::json& body);

}  // namespace devodiz::agent
