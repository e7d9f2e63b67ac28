#include "browser_routes.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace devodiz::agent {
namespace {

using nlohmann::json;

const json k_no_browser_script = {{"ok", false}, {"error", "no browsing script"}};

// The reply at `next` (the last one once the list is used up), and `next` moved on.
json play_next(const std::vector<json>& replies, std::size_t& next) {
    if (replies.empty()) {
        return k_no_browser_script;
    }
    const json& reply = replies[std::min(next, replies.size() - 1)];
    ++next;
    return reply;
}

Response browse_start(RouteCall& call) {
    BrowserScript& script = call.context.browser;
    if (!script.set) {
        return json_response(200, k_no_browser_script);
    }
    json reply = play_next(script.starts, script.next_start);
    // A reply that opens a session without naming one is given a fresh id.
    if (reply.is_object() && reply.value("ok", false) && !reply.contains("ask") &&
        !reply.contains("session_id")) {
        reply["session_id"] = "browse-" + std::to_string(script.next_session++);
    }
    return json_response(200, reply);
}

Response browse_step(RouteCall& call) {
    BrowserScript& script = call.context.browser;
    if (!script.set) {
        return json_response(200, k_no_browser_script);
    }
    return json_response(200, play_next(script.steps, script.next_step));
}

Response browse_end(RouteCall&) {
    return json_response(200, {{"ok", true}});
}

Response set_browser_script(RouteCall& call) {
    const json& body = call.body;
    if (!body.is_object() || !body.contains("start")) {
        return failure(400, "the body needs \"start\" (a reply or a list of replies)");
    }
    const json& starts = body["start"];
    const json steps = body.value("steps", json::array());
    if (!steps.is_array()) {
        return failure(400, "\"steps\" must be a list of replies");
    }
    BrowserScript next;
    next.set = true;
    if (starts.is_array()) {
        next.starts.assign(starts.begin(), starts.end());
    } else {
        next.starts.push_back(starts);
    }
    next.steps.assign(steps.begin(), steps.end());
    if (next.starts.size() + next.steps.size() > BrowserScript::k_max_replies) {
        return failure(
            400, "at most " + std::to_string(BrowserScript::k_max_replies) + " replies a script");
    }
    next.next_session = call.context.browser.next_session;
    call.context.browser = std::move(next);
    return json_response(200, {{"success", true}});
}

constexpr Route k_browser_routes[] = {
    {"POST", "/api/browser/start", browse_start},
    {"POST", "/api/browser/step", browse_step},
    {"POST", "/api/browser/end", browse_end},
};

constexpr Route k_browser_controls[] = {
    {"POST", "/_test/browser/script", set_browser_script},
};

}  // namespace

std::span<const Route> browser_routes() {
    return k_browser_routes;
}

std::span<const Route> browser_controls() {
    return k_browser_controls;
}

}  // namespace devodiz::agent
