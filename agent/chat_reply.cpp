#include "chat_reply.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::agent {
namespace {

std::string data_line(const nlohmann::json& event) {
    return "data: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

constexpr std::string_view k_done = "data: [DONE]\n\n";

}  // namespace

std::string chat_chunk_line(std::string_view text) {
    return data_line({{"chunk", text}});
}

std::vector<std::string> chat_reply_lines(std::string_view message, const std::string& session_id,
                                          const std::string& message_id) {
    std::vector<std::string> lines;
    lines.push_back(data_line({{"session_id", session_id}, {"messageId", message_id}}));
    lines.push_back(chat_chunk_line("No assistant model is connected to this agent, "));
    lines.push_back(chat_chunk_line("so there is no answer to give. "));
    if (message.empty()) {
        lines.push_back(chat_chunk_line("Your message was empty."));
    } else {
        lines.push_back(chat_chunk_line("You wrote: " + std::string(message)));
    }
    lines.emplace_back(k_done);
    return lines;
}

std::string chat_stopped_lines() {
    return data_line({{"stopped", true}}) + std::string(k_done);
}

}  // namespace devodiz::agent
