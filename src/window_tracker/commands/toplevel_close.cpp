#include "window_tracker/commands/on_window.hpp"
#include "window_tracker/commands/registry.hpp"
#include "window_tracker/operations.hpp"

namespace devodiz::window_tracker {

bridge::CommandResult toplevel_close(const bridge::CommandCall& call) {
    return on_window(imp::close, call);
}

}  // namespace devodiz::window_tracker
