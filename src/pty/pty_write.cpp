#include "pty/pty_write.hpp"

#include "pty/pty_session.hpp"

namespace devodiz::pty {

std::expected<void, std::string> pty_write(PtyState& state, std::uint32_t id,
                                           std::string_view data) {
    std::lock_guard lock(state.mutex);
    const auto found = state.sessions.find(id);
    if (found == state.sessions.end()) {
        return {};
    }
    // What the terminal does not take at once is written by the session's own thread.
    return found->second->write(data);
}

}  // namespace devodiz::pty
