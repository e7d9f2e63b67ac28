#include "system_routes.hpp"

namespace devodiz::agent {
namespace {

using nlohmann::json;

// Ready, unless a test chose another answer with "/_test/health".
Response health(RouteCall& call) {
    const Response ready = json_response(200, {{"status", "ok"}});
    if (!call.context.test) {
        return ready;
    }
    TestControls& test = *call.context.test;
    switch (test.health) {
        case HealthMode::Ok:
            return ready;
        case HealthMode::Starting:
            return json_response(200, {{"status", "starting"}});
        case HealthMode::Down:
            return Response{.drop = true};
        case HealthMode::Slow: {
            Response late = ready;
            late.delay = test.slow_delay;
            return late;
        }
        case HealthMode::Flapping:
            return (test.flap_count++ % 2 == 0) ? ready : Response{.drop = true};
    }
    return ready;
}

Response read_settings(RouteCall& call) {
    return json_response(200, {{"settings", call.context.settings.settings()}});
}

Response save_settings(RouteCall& call) {
    if (!call.body.contains("settings") || !call.body["settings"].is_object()) {
        return failure(400, "the body needs \"settings\", an object of key to value");
    }
    if (auto saved = call.context.settings.merge(call.body["settings"]); !saved) {
        return failure(500, saved.error());
    }
    return json_response(200, {{"success", true}, {"settings", call.context.settings.settings()}});
}

constexpr Route k_system_routes[] = {
    {"GET", "/health", health, false},
    {"GET", "/api/health", health, false},
    {"GET", "/api/settings", read_settings},
    {"POST", "/api/settings", save_settings},
    {"GET", "/api/onboarding",
     [](RouteCall&) {
         return json_response(200, {{"dev", false}, {"complete", true}});
     }},
    {"POST", "/api/action", [](RouteCall&) { return ok(); }},
    {"POST", "/api/ui_telemetry", [](RouteCall&) { return ok(); }},
    {"POST", "/api/reply", [](RouteCall&) { return ok(); }},
};

}  // namespace

std::span<const Route> system_routes() {
    return k_system_routes;
}

}  // namespace devodiz::agent
