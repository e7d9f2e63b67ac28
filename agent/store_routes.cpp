#include "store_routes.hpp"

namespace devodiz::agent {
namespace {

using nlohmann::json;

/// A list of reminders a person keeps; more is a test or a client gone wrong.
constexpr std::size_t k_max_todo_tasks = 1'000;

Response todos(RouteCall& call) {
    const json& kept = call.context.todos;
    return json_response(200, kept.is_null() ? json::object() : json{{"tasks", kept}});
}

Response save_todos(RouteCall& call) {
    const json& body = call.body;
    if (!body.is_object() || !body.contains("tasks") || !body["tasks"].is_array()) {
        return failure(400, "the body needs \"tasks\" (a list)");
    }
    if (body["tasks"].size() > k_max_todo_tasks) {
        return failure(413, "at most 1000 tasks are kept");
    }
    call.context.todos = body["tasks"];
    return json_response(200, {{"success", true}});
}

constexpr Route k_store_routes[] = {
    {"GET", "/api/store/todos", todos, false},
    {"POST", "/api/store/todos", save_todos},
};

}  // namespace

std::span<const Route> store_routes() {
    return k_store_routes;
}

}  // namespace devodiz::agent
