#include "pty/pty_commands.hpp"

#include "pty/pty_kill.hpp"
#include "pty/pty_resize.hpp"
#include "pty/pty_spawn.hpp"
#include "pty/pty_write.hpp"

namespace devodiz::pty {

using commands::CommandCall;
using commands::CommandResult;

namespace {

/// The one table of the process, registered at start-up before any command can run.
std::expected<std::shared_ptr<PtyState>, std::string> sessions_of(const CommandCall& call) {
    if (auto state = call.app.state<PtyState>()) {
        return state;
    }
    return std::unexpected(std::string("terminal sessions are not available"));
}

}  // namespace

CommandResult spawn_command(const CommandCall& call) {
    auto state = sessions_of(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    const auto& args = call.args;
    if (auto started =
            pty_spawn(call.app, **state, args.u32("id"), args.u16("cols"), args.u16("rows"));
        !started) {
        return std::unexpected(started.error());
    }
    return nullptr;
}

CommandResult write_command(const CommandCall& call) {
    auto state = sessions_of(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    if (auto written = pty_write(**state, call.args.u32("id"), call.args.text("data")); !written) {
        return std::unexpected(written.error());
    }
    return nullptr;
}

CommandResult resize_command(const CommandCall& call) {
    if (auto state = sessions_of(call)) {
        pty_resize(**state, call.args.u32("id"), call.args.u16("cols"), call.args.u16("rows"));
    }
    return nullptr;
}

CommandResult kill_command(const CommandCall& call) {
    if (auto state = sessions_of(call)) {
        pty_kill(**state, call.args.u32("id"));
    }
    return nullptr;
}

}  // namespace devodiz::pty
