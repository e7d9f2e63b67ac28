#include "toplevels/toplevel_commands.hpp"

#include "toplevels/operations.hpp"

namespace devodiz::toplevels {

using commands::CommandCall;
using commands::CommandResult;

namespace {

using Operation = std::expected<void, std::string> (*)(imp::Shared& table, std::uint32_t id);

/// Null on success, else the operation's error text as the rejection.
CommandResult on_window(Operation operation, const CommandCall& call) {
    if (auto done = operation(imp::shared(), call.args.u32("id")); !done) {
        return std::unexpected(done.error());
    }
    return nullptr;
}

}  // namespace

CommandResult toplevel_list(const CommandCall&) {
    return imp::toplevel_list_json(imp::list(imp::shared()));
}

CommandResult toplevel_activate(const CommandCall& call) {
    return on_window(imp::activate, call);
}

CommandResult toplevel_minimize(const CommandCall& call) {
    return on_window(imp::minimize, call);
}

CommandResult toplevel_close(const CommandCall& call) {
    return on_window(imp::close, call);
}

}  // namespace devodiz::toplevels
