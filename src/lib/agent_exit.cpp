#include "lib/agent_exit.hpp"

#include "runtime/child_process.hpp"

#include <cstdlib>

namespace devodiz::lib {

bool agent_is_managed(std::optional<std::string_view> value) {
    return value && *value == "1";
}

bool agent_is_managed() {
    const char* v = std::getenv("TARNI_AGENT_MANAGED");
    return agent_is_managed(v ? std::optional<std::string_view>(v) : std::nullopt);
}

void kill_agent_on_exit() {
    if (agent_is_managed()) {
        return;
    }
    (void)runtime::run_and_wait({"pkill", "-9", "-f", "devodiz-agent"});
}

}  // namespace devodiz::lib
