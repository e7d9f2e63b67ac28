#include "notification_routes.hpp"

#include <algorithm>
#include <charconv>
#include <expected>
#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

Response notification_refusal(unsigned status, const std::string& error) {
    return json_response(status, {{"status", "error"}, {"error", error}});
}

Response notification_success(json fields = json::object()) {
    fields["status"] = "success";
    return json_response(200, fields);
}

// The value of `limit` in the target's query: none when absent, an error text when it is not
// a whole number.
std::expected<std::optional<std::size_t>, std::string> limit_of(const std::string& target) {
    const auto query_at = target.find('?');
    if (query_at == std::string::npos)
        return std::nullopt;
    std::string_view query = std::string_view(target).substr(query_at + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (!pair.starts_with("limit="))
            continue;
        const std::string_view digits = pair.substr(6);
        std::size_t value = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
        if (error != std::errc() || end != digits.end() || digits.empty()) {
            return std::unexpected("\"limit\" must be a whole number");
        }
        return value;
    }
    return std::nullopt;
}

// A rules object must keep the shape the center edits: keyword lists of texts and a list of
// contextual rules, so that a bad save cannot leave the store unreadable.
std::optional<std::string> rules_problem(const json& rules) {
    if (rules.contains("level_1")) {
        const json& level_1 = rules["level_1"];
        if (!level_1.is_object())
            return "\"level_1\" must be an object";
        for (const char* key : {"spam_keywords", "critical_keywords", "blocked_apps"}) {
            if (!level_1.contains(key))
                continue;
            const json& list = level_1[key];
            if (!list.is_array() || !std::ranges::all_of(list, &json::is_string)) {
                return std::string("\"") + key + "\" must be a list of texts";
            }
        }
    }
    if (rules.contains("level_3_contextual") && !rules["level_3_contextual"].is_array()) {
        return "\"level_3_contextual\" must be a list";
    }
    return std::nullopt;
}

// The history, newest first; `limit` in the query keeps that many.
Response history(RouteCall& call) {
    auto limit = limit_of(call.request.target);
    if (!limit) {
        return notification_refusal(400, limit.error());
    }
    return notification_success({{"history", call.context.notifications.history(*limit)}});
}

// The shell forwards each desktop notification here; open event streams hear of it.
Response notify(RouteCall& call) {
    const json& stored = call.context.notifications.add(call.body);
    call.context.hub.publish({{"type", "new_notification"}, {"payload", stored}});
    return notification_success({{"notification", stored}});
}

Response summarize(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("ids") || !body["ids"].is_array() || body["ids"].empty()) {
        return notification_refusal(400, "the body needs \"ids\", a list of notification ids");
    }
    if (!call.context.notifications.knows_all(body["ids"])) {
        return notification_refusal(404, "some of the ids name no notification");
    }
    ++call.context.notifications.summaries;
    return notification_success(
        {{"summary", "Summary of " + std::to_string(body["ids"].size()) + " notifications."}});
}

Response save_rules(RouteCall& call) {
    if (auto problem = rules_problem(call.body)) {
        return notification_refusal(400, *problem);
    }
    call.context.notifications.rules = call.body;
    return notification_success({{"rules", call.context.notifications.rules}});
}

Response mark_read(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    if (!call.context.notifications.mark_read(id)) {
        return notification_refusal(404, "no notification with the id " + id);
    }
    return notification_success();
}

// Seeds the history (and the center's tasks) in one call: {records: [...], tasks?: [...]}.
Response seed(RouteCall& call) {
    const json records = call.body.value("records", json::array());
    if (!records.is_array() || !std::ranges::all_of(records, &json::is_object)) {
        return failure(400, "\"records\" must be a list of objects");
    }
    if (call.body.contains("tasks")) {
        if (!call.body["tasks"].is_array()) {
            return failure(400, "\"tasks\" must be a list");
        }
        call.context.notifications.tasks = call.body["tasks"];
    }
    for (const json& record : records) {
        call.context.notifications.add(record);
    }
    return json_response(200, {{"success", true}, {"stored", records.size()}});
}

constexpr Route k_notification_routes[] = {
    {"GET", "/api/notifications", history},
    {"GET", "/api/notifications/tasks",
     [](RouteCall& call) {
         return notification_success({{"tasks", call.context.notifications.tasks}});
     }},
    {"GET", "/api/notifications/rules",
     [](RouteCall& call) {
         return notification_success({{"rules", call.context.notifications.rules}});
     }},
    {"GET", "/api/notifications/analytics",
     [](RouteCall& call) {
         return notification_success({{"analytics", call.context.notifications.analytics()}});
     }},
    {"POST", "/api/notifications/notify", notify},
    {"POST", "/api/notifications/read_all",
     [](RouteCall& call) {
         call.context.notifications.mark_all_read();
         return notification_success();
     }},
    {"POST", "/api/notifications/clear_all",
     [](RouteCall& call) {
         call.context.notifications.clear();
         return notification_success();
     }},
    {"POST", "/api/notifications/summarize", summarize},
    {"POST", "/api/notifications/rules", save_rules},
    {"POST", "/api/notifications/{id}/read", mark_read},
};

constexpr Route k_notification_controls[] = {
    {"POST", "/_test/notifications/seed", seed},
};

}  // namespace

std::span<const Route> notification_routes() {
    return k_notification_routes;
}

std::span<const Route> notification_controls() {
    return k_notification_controls;
}

}  // namespace devodiz::agent
