#pragma once

#include "agent_client/agent_endpoint.hpp"

namespace devodiz::agent_client {

/// The agent as the shell reaches it: `tarni.sock` in the runtime directory, connected to only
/// while that directory is still private to this user.
AgentEndpoint shell_agent_endpoint();

}  // namespace devodiz::agent_client
