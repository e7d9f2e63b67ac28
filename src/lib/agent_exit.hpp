#pragma once

#include "framework/app.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::lib {

/// True when the init system runs the agent: `TARNI_AGENT_MANAGED` is exactly "1".
bool agent_is_managed(std::optional<std::string_view> value);
bool agent_is_managed();

/// The clean-up of a stale agent before the start: only processes of this user whose
/// executable name is exactly `devodiz-agent`, never whatever merely names it in its command
/// line (an editor, a test harness), and never another user's.
std::vector<std::string> stale_agent_kill_command(unsigned user_id);

/// On exit, and on a start that fails after the launch: unless the agent is managed, ends the
/// agent this shell started (by its own process, not by name). Nothing else is ended.
void end_started_agent(const framework::AppHandle& app);

}  // namespace devodiz::lib
