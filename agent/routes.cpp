#include "routes.hpp"

#include "chat_routes.hpp"
#include "list_files.hpp"
#include "notification_routes.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace devodiz::agent {
namespace {

using nlohmann::json;

Response json_response(unsigned status, const json& body) {
    // Recorded request bodies may hold any bytes; they come back with U+FFFD in their place.
    return Response{.status = status,
                    .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Response failure(unsigned status, const std::string& message) {
    return json_response(status, {{"success", false}, {"message", message}});
}

Response ok() {
    return json_response(200, {{"success", true}});
}

Response health(TestControls* test) {
    const Response ready = json_response(200, {{"status", "ok"}});
    if (!test) {
        return ready;
    }
    switch (test->health) {
        case HealthMode::Ok:
            return ready;
        case HealthMode::Starting:
            return json_response(200, {{"status", "starting"}});
        case HealthMode::Down:
            return Response{.drop = true};
        case HealthMode::Slow: {
            Response late = ready;
            late.delay = test->slow_delay;
            return late;
        }
        case HealthMode::Flapping:
            return (test->flap_count++ % 2 == 0) ? ready : Response{.drop = true};
    }
    return ready;
}

Response execute_tool(const json& body) {
    if (!body.is_object() || !body.contains("tool_name") || !body["tool_name"].is_string()) {
        return failure(400, "the body needs \"tool_name\" (text) and \"args\"");
    }
    const std::string name = body["tool_name"].get<std::string>();
    if (name == "LIST_FILES") {
        return json_response(200, list_files(body.value("args", json::object())));
    }
    // No other tool is offered: an honest refusal in the shape every tool answers with.
    return json_response(200,
                         {{"success", false},
                          {"message", "Tool " + name + " is not available in the stand-in agent"}});
}

Response settings_route(AgentContext& context, const Request& request, const json& body) {
    if (request.method == "GET") {
        return json_response(200, {{"settings", context.settings.settings()}});
    }
    if (!body.contains("settings") || !body["settings"].is_object()) {
        return failure(400, "the body needs \"settings\", an object of key to value");
    }
    if (auto saved = context.settings.merge(body["settings"]); !saved) {
        return failure(500, saved.error());
    }
    return json_response(200, {{"success", true}, {"settings", context.settings.settings()}});
}

// What the desktop asks for as it starts, answered as an agent with nothing to report would.
std::optional<Response> start_up_answer(const Request& request) {
    const std::string& path = request.path;
    if (request.method == "GET" && path == "/api/notifications") {
        return json_response(200, {{"status", "success"}, {"history", json::array()}});
    }
    if (request.method == "GET" && path == "/api/onboarding") {
        return json_response(200, {{"dev", false}, {"complete", true}});
    }
    if (request.method == "POST" && path == "/chat") {
        return json_response(200, {{"components", json::array()}});
    }
    if (request.method == "POST" &&
        (path == "/api/action" || path == "/api/ui_telemetry" || path == "/api/reply")) {
        return ok();
    }
    return std::nullopt;
}

CannedReply canned_reply(const json& body) {
    CannedReply reply;
    reply.status = body.value("status", 200u);
    reply.content_type = body.value("content_type", std::string("application/json"));
    if (body.contains("text") || body.contains("hex")) {
        auto bytes = bytes_from_json(body);
        if (!bytes) {
            throw std::invalid_argument(bytes.error());
        }
        reply.body = std::move(*bytes);
    }
    if (reply.status < 100 || reply.status > 999) {
        throw std::invalid_argument("\"status\" must lie between 100 and 999");
    }
    return reply;
}

// Any method, any body: answers what the test set, so that a test sees its request arrive as
// it was sent and its chosen answer come back.
Response echo_reply(const TestControls& test) {
    const CannedReply reply = test.echo.value_or(CannedReply{.body = "{}"});
    return Response{.status = reply.status, .content_type = reply.content_type, .body = reply.body};
}

Response control_route(AgentContext& context, const Request& request, const json& body) {
    TestControls& test = *context.test;
    const std::string& path = request.path;
    if (path == "/_test/requests" && request.method == "GET") {
        return json_response(200, test.log.to_json());
    }
    if (path == "/_test/state" && request.method == "GET") {
        return json_response(200, {{"event_streams", context.hub.stream_count()}});
    }
    if (request.method != "POST") {
        return failure(405, "test controls take POST");
    }
    if (path == "/_test/requests/clear") {
        test.log.clear();
        return ok();
    }
    if (path == "/_test/emit") {
        if (!body.contains("type")) {
            return failure(400, "an agent event is an object with \"type\" and \"payload\"");
        }
        context.hub.publish(body);
        return ok();
    }
    if (path == "/_test/events/raw") {
        auto pieces = timed_bytes_from_json(body.value("pieces", json()));
        if (!pieces) {
            return failure(400, pieces.error());
        }
        context.hub.play(std::move(*pieces));
        return ok();
    }
    if (path == "/_test/events/close") {
        context.hub.close_all();
        return ok();
    }
    if (path == "/_test/events/next_reply") {
        test.next_events_reply = canned_reply(body);
        return ok();
    }
    if (path == "/_test/echo/set") {
        test.echo = canned_reply(body);
        return ok();
    }
    if (path == "/_test/health") {
        auto mode = health_mode_from_text(body.value("mode", std::string()));
        if (!mode) {
            return failure(400, mode.error());
        }
        test.health = *mode;
        test.slow_delay = std::chrono::milliseconds(body.value("delay_ms", 3000));
        test.flap_count = 0;
        return ok();
    }
    if (path == "/_test/route") {
        auto answer = ScriptedRoutes::parse(body);
        if (!answer) {
            return failure(400, answer.error());
        }
        if (auto added = test.routes.add(std::move(*answer)); !added) {
            return failure(429, added.error());
        }
        return ok();
    }
    if (path == "/_test/route/clear") {
        test.routes.clear();
        return ok();
    }
    if (path.starts_with("/_test/notifications/")) {
        return notification_control(context, request, body);
    }
    if (path == "/_test/chats") {
        return chat_seed(context, body);
    }
    if (path == "/_test/chat/script") {
        auto pieces = timed_bytes_from_json(body.value("pieces", json::array()));
        if (!pieces) {
            return failure(400, pieces.error());
        }
        ChatScript script{.pieces = std::move(*pieces), .stall = body.value("stall", false)};
        if (body.contains("status")) {
            const json& status = body["status"];
            if (!status.is_number_unsigned() || status.get<unsigned>() < 100 ||
                status.get<unsigned>() > 599) {
                return failure(400, "status must be a number from 100 to 599");
            }
            if (body.contains("body") && !body["body"].is_string()) {
                return failure(400, "body must be text");
            }
            script.status = status.get<unsigned>();
            script.body = body.value("body", std::string());
        }
        test.chat_scripts.push_back(std::move(script));
        return ok();
    }
    return failure(404, "no test control at " + path);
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
    const bool bad_json = body.is_discarded();
    const std::string& path = request.path;
    try {
        if (context.test && path == "/_test/echo") {
            return echo_reply(*context.test);
        }
        if (!bad_json && !body.is_object()) {
            return failure(400, "the body must be a JSON object");
        }
        if (context.test && path.starts_with("/_test/")) {
            if (bad_json) {
                return failure(400, "the body is not JSON");
            }
            return control_route(context, request, body);
        }
        if (context.test) {
            if (auto scripted = context.test->routes.take(request)) {
                return *scripted;
            }
        }
        if ((path == "/health" || path == "/api/health") && request.method == "GET") {
            return health(context.test ? &*context.test : nullptr);
        }
        if (bad_json) {
            return failure(400, "the body is not JSON");
        }
        if (auto answer = notification_route(context, request, body)) {
            return *answer;
        }
        if (auto answer = chat_route(context, request, body)) {
            return *answer;
        }
        if (path == "/execute_tool" && request.method == "POST") {
            return execute_tool(body);
        }
        if (path == "/chat/stop" && request.method == "POST") {
            if (body.contains("session_id") && body["session_id"].is_string()) {
                context.chats.stop_requested.insert(body["session_id"].get<std::string>());
            }
            return ok();
        }
        if (path == "/api/settings" && (request.method == "GET" || request.method == "POST")) {
            return settings_route(context, request, body);
        }
        if (auto answer = start_up_answer(request)) {
            return *answer;
        }
    } catch (const std::exception& e) {
        // A field of the wrong type, mostly: the caller learns which.
        return failure(400, std::string("bad request: ") + e.what());
    }
    return failure(404, "Not found: " + request.method + " " + path);
}

}  // namespace devodiz::agent
