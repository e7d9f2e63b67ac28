#include "window_tracker/commands/registry.hpp"
#include "window_tracker/operations.hpp"

namespace devodiz::window_tracker {

bridge::CommandResult toplevel_list(const bridge::CommandCall&) {
    return imp::toplevel_list_json(imp::list(imp::shared()));
}

}  // namespace devodiz::window_tracker
