#pragma once

#include "lib/command_handlers.hpp"

namespace devodiz::lib {

/// `open_path` {path}: starts `xdg-open` with the path as its one argument (no shell) and the
/// shell's own standard streams, and resolves with null at once; the opener is reaped in the
/// background. Rejects with the system's description when it cannot be started.
CommandResult open_path(const CommandCall& call);

}  // namespace devodiz::lib
