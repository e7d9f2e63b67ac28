#include "tool_routes.hpp"

#include "agents_routes.hpp"
#include "file_tools.hpp"
#include "mcp_routes.hpp"

#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

/// One tool of the table: its name and what it answers for its `args`.
struct Tool {
    std::string_view name;
    json (*run)(const json& args, const FileRoot& files_root);
};

// Each tool a suite needs answered without scripting it; a scripted answer with its `tool`
// comes first.
constexpr Tool k_tools[] = {
    {"LIST_FILES", list_files_tool},
    {"SEARCH_FILES", search_files_tool},
    {"READ_FILE_CONTEXT", read_file_context_tool},
    {"CREATE_FOLDER", create_folder_tool},
    {"DELETE_FILE", delete_file_tool},
    {"MOVE_FILE", move_file_tool},
    {"COPY_FILE", copy_file_tool},
};

/// A tool that works on the agent's own state.
struct StateTool {
    std::string_view name;
    json (*run)(AgentContext& context, const json& args);
};

constexpr StateTool k_state_tools[] = {
    {"IMPORT_PLUGIN", import_plugin_tool},
    {"DELETE_AGENT", delete_agent_tool},
};

Response execute_tool(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("tool_name") || !body["tool_name"].is_string()) {
        return failure(400, "the body needs \"tool_name\" (text) and \"args\"");
    }
    const std::string name = body["tool_name"].get<std::string>();
    if (auto answer = run_mcp_tool(name, body.value("args", json::object()), call.context)) {
        return json_response(200, *answer);
    }
    const FileRoot files_root = call.context.test ? call.context.test->files_root : std::nullopt;
    for (const StateTool& tool : k_state_tools) {
        if (tool.name == name) {
            return json_response(200, tool.run(call.context, body.value("args", json::object())));
        }
    }
    for (const Tool& tool : k_tools) {
        if (tool.name == name) {
            return json_response(200, tool.run(body.value("args", json::object()), files_root));
        }
    }
    return json_response(200,
                         {{"success", false},
                          {"message", "Tool " + name + " is not available in the stand-in agent"}});
}

constexpr Route k_tool_routes[] = {
    {"POST", "/execute_tool", execute_tool},
};

}  // namespace

std::span<const Route> tool_routes() {
    return k_tool_routes;
}

}  // namespace devodiz::agent
