#include "pty/pty_spawn.hpp"

#include "pty/pty_session.hpp"
#include "pty/session_io.hpp"
#include "pty/session_launch.hpp"
#include "pty/session_program.hpp"
#include "pty/terminal_start.hpp"
#include "runtime/child_process.hpp"
#include "runtime/runtime.hpp"

#include <fcntl.h>

#include <cerrno>

namespace devodiz::pty {

std::expected<void, std::string> pty_spawn(framework::AppHandle app, PtyState& state,
                                           std::uint32_t id, std::uint16_t cols, std::uint16_t rows,
                                           std::string own_view) {
    auto started = start_on_terminal(plan_session_launch(current_launch_inputs()), cols, rows);
    if (!started) {
        return std::unexpected(started.error());
    }
    // From here the program is the facility's to reap, whatever happens to the session.
    auto program = SessionProgram::watch(app.runtime().executor(), std::move(started->program));
    runtime::UniqueFd terminal(::fcntl(started->master.get(), F_DUPFD_CLOEXEC, 3));
    if (!terminal) {
        return std::unexpected(runtime::system_error_text(errno));
    }
    // The session's thread reads the output and writes the input through a handle of its own.
    auto io = SessionIo::start(app, std::move(terminal), id, std::move(own_view));
    if (!io) {
        return std::unexpected(io.error());  // closing the master hangs the program up
    }
    {
        std::lock_guard lock(state.mutex);
        auto session = std::make_shared<PtySession>(std::move(started->master), *io, program);
        // A session stored under the id before is closed here, under the lock, as a kill
        // would close it.
        std::shared_ptr<PtySession> replaced = std::exchange(state.sessions[id], session);
    }
    return {};
}

}  // namespace devodiz::pty
