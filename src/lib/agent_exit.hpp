#pragma once

#include <optional>
#include <string_view>

namespace devodiz::lib {

/// True when the init system runs the agent: `TARNI_AGENT_MANAGED` is exactly "1".
bool agent_is_managed(std::optional<std::string_view> value);
bool agent_is_managed();

/// On exit: unless the agent is managed, `pkill -9 -f devodiz-agent`, waiting for it; its
/// status and a failure to start it are ignored.
void kill_agent_on_exit();

}  // namespace devodiz::lib
