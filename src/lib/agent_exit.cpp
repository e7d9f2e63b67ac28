#include "lib/agent_exit.hpp"

#include "lib/started_agent.hpp"

#include <cstdlib>

namespace devodiz::lib {

bool agent_is_managed(std::optional<std::string_view> value) {
    return value && *value == "1";
}

bool agent_is_managed() {
    const char* v = std::getenv("TARNI_AGENT_MANAGED");
    return agent_is_managed(v ? std::optional<std::string_view>(v) : std::nullopt);
}

std::vector<std::string> stale_agent_kill_command(unsigned user_id) {
    return {"pkill", "-9", "-x", "-u", std::to_string(user_id), "devodiz-agent"};
}

void end_started_agent(const framework::AppHandle& app) {
    if (agent_is_managed()) {
        return;
    }
    if (auto agent = app.state<StartedAgent>()) {
        agent->end();
    }
}

}  // namespace devodiz::lib
