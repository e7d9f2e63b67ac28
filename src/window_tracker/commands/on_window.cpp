#include "window_tracker/commands/on_window.hpp"

namespace devodiz::window_tracker {

bridge::CommandResult on_window(WindowOperation operation, const bridge::CommandCall& call) {
    if (auto done = operation(imp::shared(), call.args.u32("id")); !done) {
        return std::unexpected(done.error());
    }
    return nullptr;
}

}  // namespace devodiz::window_tracker
