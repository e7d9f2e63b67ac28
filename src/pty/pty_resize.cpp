#include "pty/pty_resize.hpp"

#include "pty/pty_session.hpp"

namespace devodiz::pty {

void pty_resize(PtyState& state, std::uint32_t id, std::uint16_t cols, std::uint16_t rows) {
    std::lock_guard lock(state.mutex);
    if (const auto found = state.sessions.find(id); found != state.sessions.end()) {
        (void)found->second->resize(cols, rows);
    }
}

}  // namespace devodiz::pty
