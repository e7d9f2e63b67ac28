#pragma once

#include "route_table.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>

namespace devodiz::agent {

/// The connector family: GET "/api/mcp/catalog" ({servers}); POST "/api/mcp/connect" and
/// "/api/mcp/reconnect" ({id}: the connector's plan, a sign-in also emitting OAUTH_AUTHORIZE);
/// "/api/mcp/oauth/set_client" ({id, client_id, client_secret}: the client is taken and the
/// sign-in follows) and "/api/mcp/oauth/cancel" ({server}).
std::span<const Route> mcp_routes();

/// The test controls "/_test/mcp/catalog" ({servers}, each entry with an optional
/// `connect_answer` and `sign_in_url`, kept out of the catalog) and "/_test/mcp/outcome"
/// ({server, connected}: emits MCP_CONNECTED or MCP_CONNECT_FAILED and marks the entry).
std::span<const Route> mcp_controls();

/// The tool REMOVE_MCP_SERVER ({name}: the entry is marked not connected); none for any other
/// tool.
std::optional<nlohmann::json> run_mcp_tool(const std::string& name, const nlohmann::json& args,
                                           AgentContext& context);

}  // namespace devodiz::agent
