#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The chat family: the saved chats (GET "/api/chats", and GET, PATCH {title} and DELETE
/// "/api/chats/{id}"), the desktop's start-up "/chat" and "/chat/stop". The streamed answer of
/// "/chat/stream" is served by the connection itself.
std::span<const Route> chat_routes();

/// The test controls "/_test/chats" ({chats: [...]} replaces every saved chat) and
/// "/_test/chat/script" (the next streamed answer, or a failure in its place).
std::span<const Route> chat_controls();

}  // namespace devodiz::agent
