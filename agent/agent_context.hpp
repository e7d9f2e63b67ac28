#pragma once

#include "agents_store.hpp"
#include "browser_script.hpp"
#include "chat_store.hpp"
#include "code_projects.hpp"
#include "crew_sessions.hpp"
#include "event_hub.hpp"
#include "mcp_catalog.hpp"
#include "notification_store.hpp"
#include "settings_store.hpp"
#include "sim_streams.hpp"
#include "test_controls.hpp"
#include "workflow_store.hpp"

#include <nlohmann/json.hpp>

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
    CrewSessions crew;
    BrowserScript browser;
    WorkflowStore workflows;
    CodeSessions code;
    nlohmann::json todos;  // the last reminders list posted; null before any
    AgentsStore agents;
    McpCatalog mcp;
    SimStreams sim_streams;
};

}  // namespace devodiz::agent
