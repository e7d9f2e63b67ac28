#include "pty/pty_resize.hpp"
#include "pty/commands/registry.hpp"
#include "pty/commands/sessions.hpp"

namespace devodiz::pty {

bridge::CommandResult pty_resize(const bridge::CommandCall& call) {
    if (auto state = sessions_of(call)) {
        pty_resize(**state, call.args.u32("id"), call.args.u16("cols"), call.args.u16("rows"));
    }
    return nullptr;
}

}  // namespace devodiz::pty
