#include "chat_routes.hpp"

namespace devodiz::agent {
namespace {

using nlohmann::json;

json messages_json(const ChatRecord& chat) {
    json messages = json::array();
    for (const ChatMessageRecord& m : chat.messages) {
        messages.push_back({{"role", m.role}, {"content", m.content}, {"timestamp", m.timestamp}});
    }
    return messages;
}

Response list_chats(RouteCall& call) {
    return json_response(200, call.context.chats.store.list());
}

Response open_chat(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    const ChatRecord* chat = call.context.chats.store.find(id);
    if (!chat) {
        return failure(404, "no chat " + id);
    }
    return json_response(200, {{"session_id", chat->session_id},
                               {"title", chat->title},
                               {"messages", messages_json(*chat)}});
}

Response rename_chat(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    if (!call.body.contains("title") || !call.body["title"].is_string()) {
        return failure(400, "the body needs \"title\" (text)");
    }
    if (!call.context.chats.store.rename(id, call.body["title"].get<std::string>())) {
        return failure(404, "no chat " + id);
    }
    return ok();
}

Response delete_chat(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    if (!call.context.chats.store.remove(id)) {
        return failure(404, "no chat " + id);
    }
    return ok();
}

// The running answer of the session ends at its next piece.
Response stop_chat(RouteCall& call) {
    if (call.body.contains("session_id") && call.body["session_id"].is_string()) {
        call.context.chats.stop_requested.insert(call.body["session_id"].get<std::string>());
    }
    return ok();
}

Response seed_chats(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("chats") || !body["chats"].is_array()) {
        return failure(400, "the body needs \"chats\", a list of chats");
    }
    std::vector<ChatRecord> chats;
    for (const json& seed : body["chats"]) {
        chats.push_back(chat_record_from_json(seed));
    }
    call.context.chats.store.replace(std::move(chats));
    return ok();
}

Response script_chat(RouteCall& call) {
    const json& body = call.body;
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
    call.context.test->chat_scripts.push_back(std::move(script));
    return ok();
}

constexpr Route k_chat_routes[] = {
    {"GET", "/api/chats", list_chats},
    {"GET", "/api/chats/{id}", open_chat},
    {"PATCH", "/api/chats/{id}", rename_chat},
    {"DELETE", "/api/chats/{id}", delete_chat},
    // The desktop asks as it starts; an agent with nothing to show answers no components.
    {"POST", "/chat",
     [](RouteCall&) {
         return json_response(200, {{"components", json::array()}});
     }},
    {"POST", "/chat/stop", stop_chat},
};

constexpr Route k_chat_controls[] = {
    {"POST", "/_test/chats", seed_chats},
    {"POST", "/_test/chat/script", script_chat},
};

}  // namespace

std::span<const Route> chat_routes() {
    return k_chat_routes;
}

std::span<const Route> chat_controls() {
    return k_chat_controls;
}

}  // namespace devodiz::agent
