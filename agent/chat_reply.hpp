#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace devodiz::agent {

/// The stand-in's whole answer to a chat message, as the "data: " lines of the chat stream, one
/// write each: the session and message ids, for a session this answer opened its title (the
/// message's start), the reply text in a few pieces, then "[DONE]". The reply says plainly that
/// no assistant model is connected and repeats the message; nothing is generated.
std::vector<std::string> chat_reply_lines(std::string_view message, const std::string& session_id,
                                          const std::string& message_id, bool new_session);

/// The title a session gets from its first message: the message's start.
std::string chat_session_title(std::string_view message);

/// The whole text of the stand-in's answer to `message`, as the chunks of its lines add up.
std::string chat_reply_text(std::string_view message);

/// The line that ends an answer the user stopped: a "stopped" event followed by "[DONE]".
std::string chat_stopped_lines();

/// One "data: " line with the compact JSON of a chunk event for `text`.
std::string chat_chunk_line(std::string_view text);

}  // namespace devodiz::agent
