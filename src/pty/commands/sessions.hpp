#pragma once

#include "bridge/host_command.hpp"
#include "pty/pty_state.hpp"

#include <expected>
#include <memory>
#include <string>

namespace devodiz::pty {

/// The one session table of the process, registered at start-up before any command can run;
/// "terminal sessions are not available" without it.
std::expected<std::shared_ptr<PtyState>, std::string> sessions_of(const bridge::CommandCall& call);

}  // namespace devodiz::pty
