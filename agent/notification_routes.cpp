#include "notification_routes.hpp"

#include "path_segment.hpp"

#include <algorithm>
#include <charconv>
#include <expected>
#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

constexpr std::string_view k_base = "/api/notifications";

Response answer(unsigned status, const json& body) {
    return Response{.status = status,
                    .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Response refusal(unsigned status, const std::string& error) {
    return answer(status, {{"status", "error"}, {"error", error}});
}

Response success(json fields = json::object()) {
    fields["status"] = "success";
    return answer(200, fields);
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

Response notify(AgentContext& context, const json& body) {
    const json& stored = context.notifications.add(body);
    context.hub.publish({{"type", "new_notification"}, {"payload", stored}});
    return success({{"notification", stored}});
}

Response summarize(AgentContext& context, const json& body) {
    if (!body.contains("ids") || !body["ids"].is_array() || body["ids"].empty()) {
        return refusal(400, "the body needs \"ids\", a list of notification ids");
    }
    if (!context.notifications.knows_all(body["ids"])) {
        return refusal(404, "some of the ids name no notification");
    }
    ++context.notifications.summaries;
    return success(
        {{"summary", "Summary of " + std::to_string(body["ids"].size()) + " notifications."}});
}

std::optional<Response> post_route(AgentContext& context, std::string_view rest, const json& body) {
    NotificationStore& store = context.notifications;
    if (rest == "/notify")
        return notify(context, body);
    if (rest == "/read_all") {
        store.mark_all_read();
        return success();
    }
    if (rest == "/clear_all") {
        store.clear();
        return success();
    }
    if (rest == "/summarize")
        return summarize(context, body);
    if (rest == "/rules") {
        if (auto problem = rules_problem(body))
            return refusal(400, *problem);
        store.rules = body;
        return success({{"rules", store.rules}});
    }
    // "/{id}/read", the id one percent-encoded segment.
    constexpr std::string_view k_read = "/read";
    if (rest.size() > k_read.size() + 1 && rest.ends_with(k_read)) {
        const std::string_view raw = rest.substr(1, rest.size() - 1 - k_read.size());
        if (raw.find('/') != std::string_view::npos)
            return std::nullopt;
        const auto id = decoded_segment(raw);
        if (!id)
            return refusal(400, "the id is not a well-formed path segment");
        if (!store.mark_read(*id))
            return refusal(404, "no notification with the id " + *id);
        return success();
    }
    return std::nullopt;
}

}  // namespace

std::optional<Response> notification_route(AgentContext& context, const Request& request,
                                           const json& body) {
    const std::string_view path = request.path;
    if (!path.starts_with(k_base))
        return std::nullopt;
    const std::string_view rest = path.substr(k_base.size());
    NotificationStore& store = context.notifications;
    if (request.method == "GET") {
        if (rest.empty()) {
            auto limit = limit_of(request.target);
            if (!limit)
                return refusal(400, limit.error());
            return success({{"history", store.history(*limit)}});
        }
        if (rest == "/tasks")
            return success({{"tasks", store.tasks}});
        if (rest == "/rules")
            return success({{"rules", store.rules}});
        if (rest == "/analytics")
            return success({{"analytics", store.analytics()}});
        return std::nullopt;
    }
    if (request.method == "POST")
        return post_route(context, rest, body);
    return std::nullopt;
}

Response notification_control(AgentContext& context, const Request& request, const json& body) {
    if (request.method != "POST" || request.path != "/_test/notifications/seed") {
        return answer(404, {{"success", false}, {"message", "no test control at " + request.path}});
    }
    const json records = body.value("records", json::array());
    if (!records.is_array() || !std::ranges::all_of(records, &json::is_object)) {
        return answer(400,
                      {{"success", false}, {"message", "\"records\" must be a list of objects"}});
    }
    if (body.contains("tasks")) {
        if (!body["tasks"].is_array()) {
            return answer(400, {{"success", false}, {"message", "\"tasks\" must be a list"}});
        }
        context.notifications.tasks = body["tasks"];
    }
    for (const json& record : records) {
        context.notifications.add(record);
    }
    return answer(200, {{"success", true}, {"stored", records.size()}});
}

}  // namespace devodiz::agent
