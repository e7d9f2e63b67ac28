#pragma once

#include "chat_store.hpp"
#include "event_hub.hpp"
#include "notification_store.hpp"
#include "settings_store.hpp"
#include "test_controls.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace devodiz::agent {

/// Chat sessions as far as the stand-in keeps them: ids handed out, answers asked to stop, and
/// the saved chats with their messages.
struct ChatSessions {
    std::uint64_t next_session = 1;
    std::uint64_t next_message = 1;
    std::set<std::string> stop_requested;  // session ids whose running answer should end
    ChatStore store;
};

/// Everything the routes share. Single-threaded, like the whole agent.
struct AgentContext {
    EventHub& hub;
    SettingsStore& settings;
    std::optional<TestControls> test;  // present only when started with --test
    ChatSessions chats;
    NotificationStore notifications;
};

}  // namespace devodiz::agent
