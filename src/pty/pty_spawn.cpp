#include "pty/pty_spawn.hpp"

#include "pty/output_reader.hpp"
#include "pty/pty_session.hpp"
#include "pty/session_launch.hpp"
#include "pty/session_program.hpp"
#include "pty/terminal_start.hpp"
#include "runtime/child_process.hpp"
#include "runtime/runtime.hpp"

#include <fcntl.h>

#include <cerrno>

namespace devodiz::pty {

std::expected<void, std::string> pty_spawn(framework::AppHandle app, PtyState& state,
                                           std::uint32_t id, std::uint16_t cols,
                                           std::uint16_t rows) {
    auto started = start_on_terminal(plan_session_launch(current_launch_inputs()), cols, rows);
    if (!started) {
        return std::unexpected(started.error());
    }
    // From here the program is the facility's to reap, whatever happens to the session.
    auto program = SessionProgram::watch(app.runtime().executor(), std::move(started->program));
    runtime::UniqueFd reader(::fcntl(started->master.get(), F_DUPFD_CLOEXEC, 3));
    if (!reader) {
        return std::unexpected(runtime::system_error_text(errno));
    }
    runtime::UniqueFd writer(::fcntl(started->master.get(), F_DUPFD_CLOEXEC, 3));
    if (!writer) {
        return std::unexpected(runtime::system_error_text(errno));
    }
    const PtySession* stored = nullptr;
    {
        std::lock_guard lock(state.mutex);
        auto session =
            std::make_shared<PtySession>(std::move(writer), std::move(started->master), program);
        stored = session.get();
        // A session stored under the id before is closed here, under the lock, as a kill
        // would close it.
        std::shared_ptr<PtySession> replaced = std::exchange(state.sessions[id], session);
    }
    if (auto reading = start_output_reader(app, std::move(reader), id); !reading) {
        // A session without a reader would never show output: take it back out.
        std::lock_guard lock(state.mutex);
        if (auto found = state.sessions.find(id);
            found != state.sessions.end() && found->second.get() == stored) {
            state.sessions.erase(found);
        }
        return std::unexpected(reading.error());
    }
    return {};
}

}  // namespace devodiz::pty
