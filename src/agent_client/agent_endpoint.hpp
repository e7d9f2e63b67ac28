#pragma once

#include <expected>
#include <functional>
#include <string>

namespace devodiz::agent_client {

/// Where the agent listens, and the check that must pass before each connection to it.
struct AgentEndpoint {
    std::string socket_path;
    /// Runs before every connection attempt (for instance: is the runtime directory still ours?);
    /// an error refuses the attempt with that text. Empty: no check.
    std::function<std::expected<void, std::string>()> precheck;
};

}  // namespace devodiz::agent_client
