#include "chat_reply.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::agent {
namespace {

std::string data_line(const nlohmann::json& event) {
    return "data: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

constexpr std::string_view k_done = "data: [DONE]\n\n";
// A new session is titled by the start of its first message, as a chat list would show it.
constexpr std::size_t k_title_chars = 40;

}  // namespace

std::string chat_session_title(std::string_view message) {
    if (message.empty()) {
        return "New chat";
    }
    std::string title(message.substr(0, k_title_chars));
    // Do not leave half a UTF-8 character at the cut.
    while (title.size() < message.size() && !title.empty() &&
           (static_cast<unsigned char>(message[title.size()]) & 0xC0) == 0x80) {
        title.pop_back();
    }
    return title;
}

namespace {

// The reply's text in the pieces it is streamed in.
std::vector<std::string> reply_pieces(std::string_view message) {
    std::vector<std::string> pieces{"No assistant model is connected to this agent, ",
                                    "so there is no answer to give. "};
    if (message.empty()) {
        pieces.emplace_back("Your message was empty.");
    } else {
        pieces.push_back("You wrote: " + std::string(message));
    }
    return pieces;
}

}  // namespace

std::string chat_reply_text(std::string_view message) {
    std::string text;
    for (const std::string& piece : reply_pieces(message)) {
        text += piece;
    }
    return text;
}

std::string chat_chunk_line(std::string_view text) {
    return data_line({{"chunk", text}});
}

std::vector<std::string> chat_reply_lines(std::string_view message, const std::string& session_id,
                                          const std::string& message_id, bool new_session) {
    std::vector<std::string> lines;
    lines.push_back(data_line({{"session_id", session_id}, {"messageId", message_id}}));
    if (new_session) {
        lines.push_back(
            data_line({{"session_title",
                        {{"session_id", session_id}, {"title", chat_session_title(message)}}}}));
    }
    for (const std::string& piece : reply_pieces(message)) {
        lines.push_back(chat_chunk_line(piece));
    }
    lines.emplace_back(k_done);
    return lines;
}

std::string chat_stopped_lines() {
    return data_line({{"stopped", true}}) + std::string(k_done);
}

}  // namespace devodiz::agent
