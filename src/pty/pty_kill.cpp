#include "pty/pty_kill.hpp"

#include "pty/pty_session.hpp"

namespace devodiz::pty {

void pty_kill(PtyState& state, std::uint32_t id) {
    std::lock_guard lock(state.mutex);
    if (const auto found = state.sessions.find(id); found != state.sessions.end()) {
        // Erasing drops the table's reference, which closes the session under the lock.
        state.sessions.erase(found);
    }
}

}  // namespace devodiz::pty
