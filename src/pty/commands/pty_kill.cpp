#include "pty/pty_kill.hpp"
#include "pty/commands/registry.hpp"
#include "pty/commands/sessions.hpp"

namespace devodiz::pty {

bridge::CommandResult pty_kill(const bridge::CommandCall& call) {
    if (auto state = sessions_of(call)) {
        pty_kill(**state, call.args.u32("id"));
    }
    return nullptr;
}

}  // namespace devodiz::pty
