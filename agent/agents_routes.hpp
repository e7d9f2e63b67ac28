#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The agent's workers: GET "/api/agents" (the plugin and MCP server records a test set);
/// "/api/specialized-agents" listed, created (an empty name is refused with 422 and `detail`),
/// updated and deleted in memory; "/draft" answers only what a test scripted (there is no model
/// here); "/api/skills" listed, added and deleted by name.
std::span<const Route> agents_routes();

/// The tool IMPORT_PLUGIN: {name, source_path, command, args} adds a "custom" record to
/// /api/agents; a `source_path` that does not exist is refused with `success` false.
nlohmann::json import_plugin_tool(AgentContext& context, const nlohmann::json& args);
/// The tool DELETE_AGENT: {name} removes that record from /api/agents.
nlohmann::json delete_agent_tool(AgentContext& context, const nlohmann::json& args);

/// The test control "/_test/agents": {agents: [records], specialized: [agents]}, each member
/// optional, replaces that set.
std::span<const Route> agents_controls();

}  // namespace devodiz::agent
