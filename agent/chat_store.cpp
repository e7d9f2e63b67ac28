#include "chat_store.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace devodiz::agent {

using nlohmann::json;

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

json ChatStore::list() const {
    json sessions = json::array();
    for (const ChatRecord& chat : chats_) {
        json row = {{"session_id", chat.session_id}, {"title", chat.title}};
        row["created_at"] = chat.created_at ? json(*chat.created_at) : json(nullptr);
        row["updated_at"] = chat.updated_at ? json(*chat.updated_at) : json(nullptr);
        sessions.push_back(std::move(row));
    }
    return {{"sessions", std::move(sessions)}};
}

const ChatRecord* ChatStore::find(const std::string& id) const {
    const auto it = std::ranges::find(chats_, id, &ChatRecord::session_id);
    return it == chats_.end() ? nullptr : &*it;
}

void ChatStore::add_message(const std::string& id, const std::string& title,
                            ChatMessageRecord message, std::optional<std::size_t> truncate_from) {
    auto it = std::ranges::find(chats_, id, &ChatRecord::session_id);
    ChatRecord chat;
    if (it == chats_.end()) {
        chat = ChatRecord{.session_id = id, .title = title, .created_at = message.timestamp};
    } else {
        chat = std::move(*it);
        chats_.erase(it);
    }
    if (truncate_from && *truncate_from < chat.messages.size()) {
        chat.messages.resize(*truncate_from);
    }
    chat.updated_at = message.timestamp;
    chat.messages.push_back(std::move(message));
    if (chat.messages.size() > k_max_messages) {
        chat.messages.erase(chat.messages.begin(),
                            chat.messages.end() - static_cast<std::ptrdiff_t>(k_max_messages));
    }
    chats_.insert(chats_.begin(), std::move(chat));
    if (chats_.size() > k_max_chats) {
        chats_.pop_back();
    }
}

bool ChatStore::rename(const std::string& id, const std::string& title) {
    const auto it = std::ranges::find(chats_, id, &ChatRecord::session_id);
    if (it == chats_.end()) {
        return false;
    }
    it->title = title;
    return true;
}

bool ChatStore::remove(const std::string& id) {
    return std::erase_if(chats_, [&](const ChatRecord& c) { return c.session_id == id; }) > 0;
}

void ChatStore::replace(std::vector<ChatRecord> chats) {
    if (chats.size() > k_max_chats) {
        chats.resize(k_max_chats);
    }
    chats_ = std::move(chats);
}

ChatRecord chat_record_from_json(const json& seed) {
    if (!seed.is_object() || !seed.contains("session_id") || !seed["session_id"].is_string()) {
        throw std::invalid_argument("each chat needs \"session_id\" (text)");
    }
    ChatRecord chat{.session_id = seed["session_id"].get<std::string>(),
                    .title = seed.value("title", std::string())};
    if (seed.contains("created_at") && !seed["created_at"].is_null()) {
        chat.created_at = seed["created_at"].get<double>();
    }
    if (seed.contains("updated_at") && !seed["updated_at"].is_null()) {
        chat.updated_at = seed["updated_at"].get<double>();
    }
    for (const json& m : seed.value("messages", json::array())) {
        chat.messages.push_back({.role = m.value("role", std::string("assistant")),
                                 .content = m.value("content", std::string()),
                                 .timestamp = m.value("timestamp", 0.0)});
    }
    if (chat.messages.size() > ChatStore::k_max_messages) {
        chat.messages.resize(ChatStore::k_max_messages);
    }
    return chat;
}

}  // namespace devodiz::agent
