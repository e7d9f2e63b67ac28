#pragma once

#include "framework/app.hpp"

namespace devodiz::agent_client {

/// Keeps the agent's event stream open as a runtime task and emits every line as `state_event`.
void start_event_stream(framework::AppHandle app);

}  // namespace devodiz::agent_client
