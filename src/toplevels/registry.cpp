#include "toplevels/registry.hpp"

#include "toplevels/operations.hpp"

namespace devodiz::toplevels {
namespace {

using Operation = std::expected<void, std::string> (*)(imp::Shared& table, std::uint32_t id);

/// Null on success, else the operation's error text as the rejection.
lib::CommandResult on_window(Operation operation, const lib::CommandCall& call) {
    if (auto done = operation(imp::shared(), call.args.u32("id")); !done) {
        return std::unexpected(done.error());
    }
    return nullptr;
}

lib::CommandResult toplevel_list(const lib::CommandCall&) {
    return imp::toplevel_list_json(imp::list(imp::shared()));
}

lib::CommandResult toplevel_activate(const lib::CommandCall& call) {
    return on_window(imp::activate, call);
}

lib::CommandResult toplevel_minimize(const lib::CommandCall& call) {
    return on_window(imp::minimize, call);
}

lib::CommandResult toplevel_close(const lib::CommandCall& call) {
    return on_window(imp::close, call);
}

}  // namespace

void register_toplevel_commands(lib::CommandHandlers& handlers) {
    handlers.add("toplevel_list", lib::SyncHandler(toplevel_list));
    handlers.add("toplevel_activate", lib::SyncHandler(toplevel_activate));
    handlers.add("toplevel_minimize", lib::SyncHandler(toplevel_minimize));
    handlers.add("toplevel_close", lib::SyncHandler(toplevel_close));
}

}  // namespace devodiz::toplevels
