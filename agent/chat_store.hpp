#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::agent {

/// One saved message: "user" or "assistant", its text, seconds since the epoch.
struct ChatMessageRecord {
    std::string role;
    std::string content;
    double timestamp = 0;
};

/// A saved chat as the chat list shows it, with its messages.
struct ChatRecord {
    std::string session_id;
    std::string title;
    std::optional<double> created_at;
    std::optional<double> updated_at;
    std::vector<ChatMessageRecord> messages;
};

/// The saved chats, most recently used first, in memory only. Bounded: the oldest chat goes
/// when a new one would pass the limit, and a chat keeps only its latest messages.
class ChatStore {
  public:
    // Far more than any test or session at this desk makes; a flood cannot grow the agent.
    static constexpr std::size_t k_max_chats = 1000;
    static constexpr std::size_t k_max_messages = 400;

    /// {"sessions": [{session_id, title, created_at, updated_at}]}, in the store's order.
    nlohmann::json list() const;
    const ChatRecord* find(const std::string& id) const;
    /// Adds a message to the chat, creating it titled `title` when unknown; the chat moves to
    /// the front. With `truncate_from`, the messages from that index on go first (an edited
    /// or regenerated question replaces what followed it).
    void add_message(const std::string& id, const std::string& title, ChatMessageRecord message,
                     std::optional<std::size_t> truncate_from = std::nullopt);
    bool rename(const std::string& id, const std::string& title);
    bool remove(const std::string& id);
    /// Replaces every chat by `chats`, kept in their order (a test's seed).
    void replace(std::vector<ChatRecord> chats);

  private:
    std::vector<ChatRecord> chats_;
};

/// A chat record from a seed object: `session_id` (text) required; `title`, `created_at`,
/// `updated_at` and `messages` ({role, content, timestamp}) optional. Throws on wrong types.
ChatRecord chat_record_from_json(const nlohmann::json& seed);

/// Seconds since the epoch, now.
double now_seconds();

}  // namespace devodiz::agent
