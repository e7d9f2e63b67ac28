#pragma once

// Every host area's command table, in the order the interface lists them. The bridge's command
// table and the dispatcher's handler lookup are both made from it.

#include "browser/registry.hpp"
#include "lib/agent_link_registry.hpp"
#include "lib/command_views.hpp"
#include "lib/host_registry.hpp"
#include "pty/commands/registry.hpp"
#include "voice/commands/registry.hpp"
#include "window_tracker/commands/registry.hpp"

namespace devodiz::lib {

inline constexpr HostArea k_host_areas[] = {k_host_commands,     k_agent_link_commands,
                                            browser::k_commands, window_tracker::k_commands,
                                            voice::k_commands,   pty::k_commands};

}  // namespace devodiz::lib
