#include "chat_routes.hpp"

#include "path_segment.hpp"

#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

constexpr std::string_view k_list = "/api/chats";

Response answer(unsigned status, const json& body) {
    return Response{.status = status,
                    .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Response refusal(unsigned status, const std::string& message) {
    return answer(status, {{"success", false}, {"message", message}});
}

json messages_json(const ChatRecord& chat) {
    json messages = json::array();
    for (const ChatMessageRecord& m : chat.messages) {
        messages.push_back({{"role", m.role}, {"content", m.content}, {"timestamp", m.timestamp}});
    }
    return messages;
}

Response one_chat(AgentContext& context, const Request& request, const json& body,
                  const std::string& id) {
    ChatStore& store = context.chats.store;
    if (request.method == "GET") {
        const ChatRecord* chat = store.find(id);
        if (!chat) {
            return refusal(404, "no chat " + id);
        }
        return answer(200, {{"session_id", chat->session_id},
                            {"title", chat->title},
                            {"messages", messages_json(*chat)}});
    }
    if (request.method == "PATCH") {
        if (!body.contains("title") || !body["title"].is_string()) {
            return refusal(400, "the body needs \"title\" (text)");
        }
        if (!store.rename(id, body["title"].get<std::string>())) {
            return refusal(404, "no chat " + id);
        }
        return answer(200, {{"success", true}});
    }
    if (request.method == "DELETE") {
        if (!store.remove(id)) {
            return refusal(404, "no chat " + id);
        }
        return answer(200, {{"success", true}});
    }
    return refusal(405, "a chat takes GET, PATCH or DELETE");
}

}  // namespace

std::optional<Response> chat_route(AgentContext& context, const Request& request,
                                   const json& body) {
    const std::string_view path = request.path;
    if (path == k_list) {
        if (request.method != "GET") {
            return refusal(405, "the chat list takes GET");
        }
        return answer(200, context.chats.store.list());
    }
    if (!path.starts_with(k_list) || path.size() <= k_list.size() + 1 ||
        path[k_list.size()] != '/') {
        return std::nullopt;
    }
    const std::string_view raw = path.substr(k_list.size() + 1);
    if (raw.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto id = decoded_segment(raw);
    if (!id) {
        return refusal(400, "the chat id holds a broken escape");
    }
    return one_chat(context, request, body, *id);
}

Response chat_seed(AgentContext& context, const json& body) {
    if (!body.contains("chats") || !body["chats"].is_array()) {
        return refusal(400, "the body needs \"chats\", a list of chats");
    }
    std::vector<ChatRecord> chats;
    for (const json& seed : body["chats"]) {
        chats.push_back(chat_record_from_json(seed));
    }
    context.chats.store.replace(std::move(chats));
    return answer(200, {{"success", true}});
}

}  // namespace devodiz::agent
