// The one dispatcher: every area's routes file is a table, tried in turn.
#include "routes.hpp"

#include "agents_routes.hpp"
#include "browser_routes.hpp"
#include "chat_routes.hpp"
#include "code_routes.hpp"
#include "code_run_routes.hpp"
#include "crew_routes.hpp"
#include "data_routes.hpp"
#include "mcp_routes.hpp"
#include "notification_routes.hpp"
#include "route_table.hpp"
#include "session_routes.hpp"
#include "sim_stream_routes.hpp"
#include "store_routes.hpp"
#include "system_routes.hpp"
#include "task_routes.hpp"
#include "test_control_routes.hpp"
#include "tool_call.hpp"
#include "tool_routes.hpp"
#include "workflow_routes.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::agent {
namespace {

using nlohmann::json;

using RouteList = std::span<const Route> (*)();

// One table a line, so that areas added side by side merge cleanly.
// clang-format off
constexpr RouteList k_api_tables[] = {
    system_routes,
    session_routes,
    notification_routes,
    chat_routes,
    crew_routes,
    store_routes,
    tool_routes,
    agents_routes,
    data_routes,
    code_routes,
    code_run_routes,
    workflow_routes,
    browser_routes,
    task_routes,
    mcp_routes,
    sim_stream_routes,
};
constexpr RouteList k_control_tables[] = {
    test_control_routes,
    notification_controls,
    chat_controls,
    crew_controls,
    agents_controls,
    code_controls,
    code_run_controls,
    workflow_controls,
    browser_controls,
    task_controls,
    mcp_controls,
};
// clang-format on

// Any method, any body: answers what the test set, so that a test sees its request arrive as
// it was sent and its chosen answer come back.
Response echo_reply(const TestControls& test) {
    const CannedReply reply = test.echo.value_or(CannedReply{.body = "{}"});
    return Response{.status = reply.status, .content_type = reply.content_type, .body = reply.body};
}

std::optional<Response> first_answer(std::span<const RouteList> tables, AgentContext& context,
                                     const Request& request, const json& body, bool body_is_json) {
    for (RouteList table : tables) {
        if (auto answer = dispatch(table(), context, request, body, body_is_json)) {
            return answer;
        }
    }
    return std::nullopt;
}

}  // namespace

bool is_control_path(const std::string& path) {
    return path.starts_with("/_test/") && path != "/_test/echo";
}

Response route(AgentContext& context, const Request& request) {
    json body = json::object();  // no body reads as an empty object
    if (!request.body.empty()) {
        body = json::parse(request.body, nullptr, false);
    }
    const bool body_is_json = !body.is_discarded();
    const std::string& path = request.path;
    try {
        if (context.test && path == "/_test/echo") {
            return echo_reply(*context.test);
        }
        if (body_is_json && !body.is_object()) {
            return failure(400, "the body must be a JSON object");
        }
        if (context.test && is_control_path(path)) {
            if (!body_is_json) {
                return failure(400, "the body is not JSON");
            }
            return first_answer(k_control_tables, context, request, body, body_is_json)
                .value_or(failure(404, "no test control at " + path));
        }
        if (context.test) {
            if (auto scripted = context.test->routes.take(request, called_tool(request))) {
                return *scripted;
            }
        }
        if (auto answer = first_answer(k_api_tables, context, request, body, body_is_json)) {
            return *answer;
        }
    } catch (const std::exception& e) {
        // A field of the wrong type, mostly: the caller learns which.
        return failure(400, std::string("bad request: ") + e.what());
    }
    return failure(404, "Not found: " + request.method + " " + path);
}

}  // namespace devodiz::agent
