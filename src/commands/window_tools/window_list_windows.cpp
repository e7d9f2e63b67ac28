#include "commands/window_tools/registry.hpp"

#include "commands/window_tools/window_listing.hpp"
#include "commands/window_tools/wlrctl.hpp"

namespace devodiz::commands::window_tools {

// Lists the windows with `wlrctl toplevel list`; `args` is ignored. Success carries the
// entries (app_id, title) as `data`; a failed run answers "Failed to list windows: <stderr>".
DeviceTask window_list_windows(DeviceContext context, nlohmann::json) {
    std::vector<std::string> list = {"list"};
    const runtime::ToolReport run = co_await run_wlrctl_toplevel(context.runtime, std::move(list));
    if (!run.success) {
        co_return device_response(false, "Failed to list windows: " + run.err);
    }
    nlohmann::json entries = window_entries(run.out);
    const std::string message = "Found " + std::to_string(entries.size()) + " windows";
    co_return device_response(true, message, std::move(entries));
}

}  // namespace devodiz::commands::window_tools
