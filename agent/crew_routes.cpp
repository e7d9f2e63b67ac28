#include "crew_routes.hpp"

#include <expected>
#include <memory>
#include <string>
#include <utility>

namespace devodiz::agent {
namespace {

using nlohmann::json;

/// The benchmark plays a few thousand events in one session; more is a test that lost count.
constexpr std::size_t k_max_script_events = 20'000;
/// No scripted pause or answer waits longer: a suite's deadlines are shorter still.
constexpr int k_max_script_delay_ms = 60'000;

// The agent performs the action and says so; the action is echoed as it came.
Response confirm(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("action") || body["action"].is_null()) {
        return json_response(200, {{"response", "Done"}});
    }
    const json& action = body["action"];
    return json_response(
        200, {{"response",
               "Done: " + (action.is_string() ? action.get<std::string>() : action.dump())}});
}

// A fixed crew: the stand-in proposes the same three experts for every goal.
Response assemble(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("goal") || !body["goal"].is_string()) {
        return failure(400, "the body needs \"goal\" (text)");
    }
    const std::string goal = body["goal"].get<std::string>();
    json crew = json::array();
    crew.push_back({{"name", "strategist"},
                    {"role", "Strategist"},
                    {"icon", "🧭"},
                    {"goal", "Shape the plan for: " + goal}});
    crew.push_back({{"name", "researcher"},
                    {"role", "Researcher"},
                    {"icon", "🔎"},
                    {"goal", "Gather the facts the plan rests on"},
                    {"existing", true}});
    crew.push_back({{"name", "critic"},
                    {"role", "Critic"},
                    {"icon", "🧪"},
                    {"goal", "Find what would make the plan fail"}});
    return json_response(200, {{"crew", std::move(crew)}});
}

std::shared_ptr<bool> remember_session(CrewSessions& sessions, const std::string& id) {
    if (sessions.session_order.size() >= CrewSessions::k_max_sessions) {
        sessions.stop_flags.erase(sessions.session_order.front());
        sessions.session_order.pop_front();
    }
    auto flag = std::make_shared<bool>(false);
    sessions.stop_flags[id] = flag;
    sessions.session_order.push_back(id);
    return flag;
}

// Starts a session and plays the next queued script to the event streams open now; every
// payload that names no session is given this one's id.
Response run(RouteCall& call) {
    AgentContext& context = call.context;
    const json& body = call.body;
    if (!body.contains("goal") || !body["goal"].is_string() || !body.contains("crew") ||
        !body["crew"].is_array()) {
        return failure(400, "the body needs \"goal\" (text) and \"crew\" (a list)");
    }
    CrewSessions& sessions = context.crew;
    const std::string id = "crew-" + std::to_string(sessions.next_session++);
    const auto stop = remember_session(sessions, id);
    Response reply = json_response(200, {{"session_id", id}});
    if (sessions.scripts.empty()) {
        return reply;
    }
    CrewScript script = std::move(sessions.scripts.front());
    sessions.scripts.pop_front();
    std::vector<TimedBytes> pieces;
    pieces.reserve(script.events.size());
    for (CrewScriptEvent& scripted : script.events) {
        json& payload = scripted.event["payload"];
        if (payload.is_object() && !payload.contains("session_id")) {
            payload["session_id"] = id;
        }
        pieces.push_back({.bytes = scripted.event.dump() + "\n", .delay = scripted.delay});
    }
    context.hub.play(std::move(pieces), stop);
    reply.delay = script.answer_delay;
    return reply;
}

Response stop(RouteCall& call) {
    AgentContext& context = call.context;
    const std::string& id = call.ids.at(0);
    auto found = context.crew.stop_flags.find(id);
    if (found == context.crew.stop_flags.end()) {
        return failure(404, "no crew session " + id);
    }
    *found->second = true;  // what is left of its script is not sent
    context.hub.publish({{"type", "crew_session_completed"}, {"payload", {{"session_id", id}}}});
    return json_response(200, {{"success", true}});
}

std::expected<std::chrono::milliseconds, std::string> delay_of(const json& object,
                                                               const char* name) {
    if (!object.contains(name)) {
        return std::chrono::milliseconds(0);
    }
    const json& value = object[name];
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<long long>() > k_max_script_delay_ms) {
        return std::unexpected(std::string("\"") + name + "\" must be a whole number from 0 to " +
                               std::to_string(k_max_script_delay_ms));
    }
    return std::chrono::milliseconds(value.get<long long>());
}

Response script_crew(RouteCall& call) {
    AgentContext& context = call.context;
    const json& body = call.body;
    if (!body.contains("events") || !body["events"].is_array()) {
        return failure(400, "the body needs \"events\", a list of {type, payload, delay_ms}");
    }
    if (body["events"].size() > k_max_script_events) {
        return failure(400, "at most " + std::to_string(k_max_script_events) + " events a script");
    }
    if (context.crew.scripts.size() >= CrewSessions::k_max_scripts) {
        return failure(429, "too many crew scripts queued (at most " +
                                std::to_string(CrewSessions::k_max_scripts) + ")");
    }
    CrewScript script;
    for (const json& item : body["events"]) {
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
            return failure(400, "each event needs \"type\" (text)");
        }
        const json payload = item.value("payload", json::object());
        auto delay = delay_of(item, "delay_ms");
        if (!delay) {
            return failure(400, delay.error());
        }
        script.events.push_back(
            {.event = {{"type", item["type"]}, {"payload", payload}}, .delay = *delay});
    }
    auto answer_delay = delay_of(body, "answer_delay_ms");
    if (!answer_delay) {
        return failure(400, answer_delay.error());
    }
    script.answer_delay = *answer_delay;
    context.crew.scripts.push_back(std::move(script));
    return json_response(200, {{"success", true}});
}

constexpr Route k_routes[] = {
    {"POST", "/api/confirm", confirm},
    {"POST", "/api/crew/assemble", assemble},
    {"POST", "/api/crew/run", run},
    {"POST", "/api/crew/{id}/stop", stop, false},
};

constexpr Route k_controls[] = {
    {"POST", "/_test/crew/script", script_crew},
};

}  // namespace

std::span<const Route> crew_routes() {
    return k_routes;
}

std::span<const Route> crew_controls() {
    return k_controls;
}

}  // namespace devodiz::agent
