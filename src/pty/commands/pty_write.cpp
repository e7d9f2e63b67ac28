#include "pty/pty_write.hpp"
#include "pty/commands/registry.hpp"
#include "pty/commands/sessions.hpp"

namespace devodiz::pty {

bridge::CommandResult pty_write(const bridge::CommandCall& call) {
    auto state = sessions_of(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    if (auto written = pty_write(**state, call.args.u32("id"), call.args.text("data")); !written) {
        return std::unexpected(written.error());
    }
    return nullptr;
}

}  // namespace devodiz::pty
