#include "test_control_routes.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace devodiz::agent {
namespace {

using nlohmann::json;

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

TestControls& controls(RouteCall& call) {
    return *call.context.test;
}

Response emit(RouteCall& call) {
    if (!call.body.contains("type")) {
        return failure(400, "an agent event is an object with \"type\" and \"payload\"");
    }
    call.context.hub.publish(call.body);
    return ok();
}

Response play_raw_events(RouteCall& call) {
    auto pieces = timed_bytes_from_json(call.body.value("pieces", json()));
    if (!pieces) {
        return failure(400, pieces.error());
    }
    call.context.hub.play(std::move(*pieces));
    return ok();
}

Response set_health(RouteCall& call) {
    auto mode = health_mode_from_text(call.body.value("mode", std::string()));
    if (!mode) {
        return failure(400, mode.error());
    }
    TestControls& test = controls(call);
    test.health = *mode;
    test.slow_delay = std::chrono::milliseconds(call.body.value("delay_ms", 3000));
    test.flap_count = 0;
    return ok();
}

Response script_route(RouteCall& call) {
    auto answer = ScriptedRoutes::parse(call.body);
    if (!answer) {
        return failure(400, answer.error());
    }
    if (auto added = controls(call).routes.add(std::move(*answer)); !added) {
        return failure(429, added.error());
    }
    return ok();
}

Response set_files_root(RouteCall& call) {
    if (!call.body.contains("path") || !call.body["path"].is_string()) {
        return failure(400, "the body needs \"path\": a folder, or \"\" for none");
    }
    const std::string path = call.body["path"].get<std::string>();
    if (path.empty()) {
        controls(call).files_root.reset();
        return ok();
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_directory(root, error)) {
        return failure(400, path + " is not a folder");
    }
    controls(call).files_root = root;
    return ok();
}

constexpr Route k_test_controls[] = {
    {"GET", "/_test/requests",
     [](RouteCall& call) { return json_response(200, controls(call).log.to_json()); }},
    {"POST", "/_test/requests/clear",
     [](RouteCall& call) {
         controls(call).log.clear();
         return ok();
     }},
    {"GET", "/_test/state",
     [](RouteCall& call) {
         return json_response(200, {{"event_streams", call.context.hub.stream_count()}});
     }},
    {"POST", "/_test/emit", emit},
    {"POST", "/_test/events/raw", play_raw_events},
    {"POST", "/_test/events/close",
     [](RouteCall& call) {
         call.context.hub.close_all();
         return ok();
     }},
    {"POST", "/_test/events/next_reply",
     [](RouteCall& call) {
         controls(call).next_events_reply = canned_reply(call.body);
         return ok();
     }},
    {"POST", "/_test/echo/set",
     [](RouteCall& call) {
         controls(call).echo = canned_reply(call.body);
         return ok();
     }},
    {"POST", "/_test/health", set_health},
    {"POST", "/_test/route", script_route},
    {"POST", "/_test/files/root", set_files_root},
    {"POST", "/_test/route/clear",
     [](RouteCall& call) {
         controls(call).routes.clear();
         return ok();
     }},
};

}  // namespace

std::span<const Route> test_control_routes() {
    return k_test_controls;
}

}  // namespace devodiz::agent
