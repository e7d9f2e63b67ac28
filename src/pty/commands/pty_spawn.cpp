#include "pty/pty_spawn.hpp"
#include "pty/commands/registry.hpp"
#include "pty/commands/sessions.hpp"

namespace devodiz::pty {

bridge::CommandResult pty_spawn(const bridge::CommandCall& call) {
    auto state = sessions_of(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    const auto& args = call.args;
    if (auto started = pty_spawn(call.app, **state, args.u32("id"), args.u16("cols"),
                                 args.u16("rows"), call.webview_label);
        !started) {
        return std::unexpected(started.error());
    }
    return nullptr;
}

}  // namespace devodiz::pty
