#include "pty/commands/sessions.hpp"

namespace devodiz::pty {

std::expected<std::shared_ptr<PtyState>, std::string> sessions_of(const bridge::CommandCall& call) {
    if (auto state = call.app.state<PtyState>()) {
        return state;
    }
    return std::unexpected(std::string("terminal sessions are not available"));
}

}  // namespace devodiz::pty
